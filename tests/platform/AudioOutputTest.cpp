#include "platform/Audio.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/Platform.h"

namespace {

std::atomic<int> g_calls{0};

// Sets an environment variable for the life of the object.
struct ScopedEnv {
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      had_ = true;
      old_ = old;
    }
    if (value != nullptr) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }
  const char* name_;
  bool had_ = false;
  std::string old_;
};

// Whether SDL2's library is in the process (the programs load it only
// when a window or a sound device is opened for real).
bool SdlLoaded() {
  void* handle = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
  if (handle != nullptr) dlclose(handle);
  return handle != nullptr;
}

void Mixer(void* user, std::int16_t* out, int frames) {
  ++*static_cast<std::atomic<int>*>(user);
  for (int i = 0; i < frames * 2; ++i) out[i] = 0;
}

TEST(AudioOutputTest, MixerRunsOnTheDeviceUntilClosedAndHeadlessHasNoDevice) {
  // Run alone (as CTest runs it), the process has not loaded SDL2 yet, and
  // the headless window and sound must not load it.
  const bool loadedBefore = SdlLoaded();
  {
    ScopedEnv headless("ORV_BACKEND", "headless");
    EXPECT_FALSE(plat::OpenAudioOutput(Mixer, &g_calls));
    EXPECT_FALSE(plat::AudioOutputOpen());
    ASSERT_TRUE(plat::OpenWindow("test", plat::ScreenWidth, plat::ScreenHeight));
    plat::CloseWindow();
    if (!loadedBefore) {
      EXPECT_FALSE(SdlLoaded());
    }
  }
  ScopedEnv sdl("ORV_BACKEND", nullptr);
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");  // a device on any machine
  ASSERT_TRUE(plat::OpenAudioOutput(Mixer, &g_calls));
  EXPECT_TRUE(SdlLoaded());
  EXPECT_TRUE(plat::AudioOutputOpen());
  for (int i = 0; i < 300 && g_calls.load() == 0; ++i) usleep(10000);
  EXPECT_GT(g_calls.load(), 0);
  plat::CloseAudioOutput();
  EXPECT_FALSE(plat::AudioOutputOpen());
  const int after = g_calls.load();
  usleep(100000);
  EXPECT_EQ(g_calls.load(), after);
}

}  // namespace
