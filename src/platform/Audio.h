#pragma once
// The sound output: one stream of 44,100 Hz, 16-bit stereo frames that the
// game's mixer fills from the device's own thread. The mixer callback is the
// only game code that ever runs off the main thread.

#include <cstdint>

namespace plat {

inline constexpr int AudioRate = 44100;
inline constexpr int AudioChannels = 2;
// Frames the device asks for at a time (about 23 ms).
inline constexpr int AudioChunkFrames = 1024;

// Fills `frames` interleaved stereo frames (2 x frames samples).
using AudioMixer = void (*)(void* user, std::int16_t* out, int frames);

// Opens the output device and starts calling `mixer`. Returns false, leaving
// nothing open, when there is no device or the headless backend runs: the
// caller then keeps time by the clock and stays silent.
bool OpenAudioOutput(AudioMixer mixer, void* user);
// Stops the callbacks (none runs after this returns) and closes the device.
void CloseAudioOutput();
bool AudioOutputOpen();

}  // namespace plat
