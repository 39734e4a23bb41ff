#include "platform/Audio.h"

#include <SDL.h>

#include <string>

#include "platform/Platform.h"

namespace plat {

namespace {

SDL_AudioDeviceID g_device = 0;
AudioMixer g_mixer = nullptr;
void* g_user = nullptr;

void Callback(void*, Uint8* stream, int len) {
  const int frames = len / static_cast<int>(sizeof(std::int16_t) * AudioChannels);
  if (g_mixer != nullptr) {
    g_mixer(g_user, reinterpret_cast<std::int16_t*>(stream), frames);
  } else {
    SDL_memset(stream, 0, static_cast<std::size_t>(len));
  }
}

}  // namespace

bool OpenAudioOutput(AudioMixer mixer, void* user) {
  CloseAudioOutput();
  if (ChosenBackend() == BackendKind::Headless) return false;
  // SDL's own audio log stays quiet: the line below says what matters.
  SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, SDL_LOG_PRIORITY_CRITICAL);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    ReportProblem(std::string("no sound device (") + SDL_GetError() + "); the game runs silent");
    return false;
  }
  g_mixer = mixer;
  g_user = user;
  SDL_AudioSpec want{};
  want.freq = AudioRate;
  want.format = AUDIO_S16SYS;
  want.channels = AudioChannels;
  want.samples = AudioChunkFrames;
  want.callback = Callback;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants.
  g_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (g_device == 0) {
    ReportProblem(std::string("no sound device (") + SDL_GetError() + "); the game runs silent");
    g_mixer = nullptr;
    g_user = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(g_device, 0);
  return true;
}

void CloseAudioOutput() {
  if (g_device == 0) return;
  SDL_CloseAudioDevice(g_device);  // waits for a running callback
  g_device = 0;
  g_mixer = nullptr;
  g_user = nullptr;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOutputOpen() { return g_device != 0; }

}  // namespace plat
