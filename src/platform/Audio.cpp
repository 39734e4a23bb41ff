#include "platform/Audio.h"

#include <dlfcn.h>

#include <cstring>
#include <string>

#include "platform/Platform.h"
#include "platform/SdlLibrary.h"

// ALSA's own error printer, silenced: without a sound card the library
// writes several lines of its configuration errors to stderr before SDL
// gives up, and the one line the game writes says what matters.
extern "C" {
static void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}
}

namespace plat {

namespace {

// SDL loads ALSA's library itself when it tries the ALSA driver; loading it
// first (the same copy then serves SDL) lets its error printer be set.
void QuietAlsa() {
  static bool done = false;
  if (done) return;
  done = true;
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
  if (alsa == nullptr) return;
  using Printer = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetPrinter = int (*)(Printer);
  if (auto set = reinterpret_cast<SetPrinter>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&SilentAlsaError);
  // The library stays loaded for the life of the program.
}

SDL_AudioDeviceID g_device = 0;
AudioMixer g_mixer = nullptr;
void* g_user = nullptr;

void Callback(void*, Uint8* stream, int len) {
  const int frames = len / static_cast<int>(sizeof(std::int16_t) * AudioChannels);
  if (g_mixer != nullptr) {
    g_mixer(g_user, reinterpret_cast<std::int16_t*>(stream), frames);
  } else {
    std::memset(stream, 0, static_cast<std::size_t>(len));
  }
}

}  // namespace

bool OpenAudioOutput(AudioMixer mixer, void* user) {
  CloseAudioOutput();
  if (ChosenBackend() == BackendKind::Headless) return false;
  const SdlLibrary* sdl = LoadSdlLibrary();
  if (sdl == nullptr) {
    ReportProblem(std::string("no sound device (") + SdlMissing + "); the game runs silent");
    return false;
  }
  // SDL's own audio log stays quiet: the line below says what matters.
  sdl->SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, SDL_LOG_PRIORITY_CRITICAL);
  QuietAlsa();
  if (sdl->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    ReportProblem(std::string("no sound device (") + sdl->SDL_GetError() + "); the game runs silent");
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
  g_device = sdl->SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (g_device == 0) {
    ReportProblem(std::string("no sound device (") + sdl->SDL_GetError() + "); the game runs silent");
    g_mixer = nullptr;
    g_user = nullptr;
    sdl->SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  sdl->SDL_PauseAudioDevice(g_device, 0);
  return true;
}

void CloseAudioOutput() {
  if (g_device == 0) return;
  const SdlLibrary* sdl = LoadSdlLibrary();  // loaded when the device was opened
  sdl->SDL_CloseAudioDevice(g_device);  // waits for a running callback
  g_device = 0;
  g_mixer = nullptr;
  g_user = nullptr;
  sdl->SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOutputOpen() { return g_device != 0; }

}  // namespace plat
