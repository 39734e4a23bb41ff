#pragma once
// Music and sound effects by number. Game code calls StartSound with a sound
// number and a key: key -1 plays an effect once; any other key names a music
// channel in which a new piece replaces the old one unless it is the same
// piece, which then simply continues. Once a frame UpdateSounds starts new
// sounds, refills the stream buffers, applies volumes and drops finished
// sounds. Only the main thread calls these functions.

#include <cstdint>

#include "engine/common/PtrList.h"
#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundParamRow.h"
#include "engine/sound/StreamBuffer.h"
#include "engine/sound/WaveReader.h"

struct PlayingSound {
  int id = 0;
  int key = -1;
  std::uint8_t effect = 0;  // 1 for an effect (key -1)
  int volume = 0;           // hundredths of a decibel
  int mute = 0;
  int started = 0;
  int soundNumber = 0;
  int endedCount = 0;       // silent refills after the data ran out
  int done = 0;
  WaveReader reader;
  StreamBuffer stream;
};

struct SoundSystem {
  SoundDevice device;
  SoundError deviceError;   // 200 creating the device, 202 its format
  int nextId = 0;
  PtrList playing;          // PlayingSound records, in the order started
  const SoundFileName* fileNames = nullptr;
  const SoundParamRow* params = nullptr;
  int tableCount = 0;
  int musicMuteDefault = 0;
  int effectsMuteDefault = 0;
};

// Start-up and shutdown, in the order the program entry calls them.
int InitSoundSystem(SoundSystem& system);
void SetSoundTables(SoundSystem& system, const SoundFileName* fileNames, const SoundParamRow* params, int count);
void SetSoundSystem(SoundSystem* system);
void ReleaseSoundSystem();  // stops every sound and unpublishes the system
void ClearSoundTables(SoundSystem& system);
void ShutdownSoundSystem(SoundSystem& system);
SoundSystem* GetSoundSystem();

// The front end: each does nothing (and returns 0) while no system is
// published, except GetSoundState, which then reports 1 (no such sound).
// The key the game starts every piece of music with: its one music channel,
// in which a new piece replaces the one playing and the music switch governs
// it. A piece started without it plays as an effect.
inline constexpr int MusicKey = 0;
int StartSound(int soundNumber, int* id = nullptr, int key = -1);
void StopSound(int id);
void StopAllSounds();
// 0 while the sound exists and has not ended; 1 when it has ended or never was.
int GetSoundState(int id);
// Inside a task, yields one frame at a time until sound `id` has ended, but
// never longer than SoundEndWaitFrames(id): a device that stops reporting
// cannot hold the screen that waits. Returns 1 when the sound ended (at once
// when it never was or no system is published), 0 when the wait gave up or
// could not wait (outside a task).
int WaitSoundEnd(int id);
// The frames WaitSoundEnd gives sound `id`: its playing time rounded up to
// whole seconds, the two silent seconds a stream plays after its data, and
// one second more, at 60 frames a second; three seconds while the sound has
// not been opened yet.
int SoundEndWaitFrames(int id);
void SetMusicVolume(int percent);
void MuteMusic(int mute);
void MuteEffects(int mute);
void UpdateSounds();
