#include "platform/Audio.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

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

void Mixer(void* user, std::int16_t* out, int frames) {
  ++*static_cast<std::atomic<int>*>(user);
  for (int i = 0; i < frames * 2; ++i) out[i] = 0;
}

TEST(AudioOutputTest, MixerRunsOnTheDeviceUntilClosedAndHeadlessHasNoDevice) {
  {
    ScopedEnv headless("ORV_BACKEND", "headless");
    EXPECT_FALSE(plat::OpenAudioOutput(Mixer, &g_calls));
    EXPECT_FALSE(plat::AudioOutputOpen());
  }
  ScopedEnv sdl("ORV_BACKEND", nullptr);
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");  // a device on any machine
  ASSERT_TRUE(plat::OpenAudioOutput(Mixer, &g_calls));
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
