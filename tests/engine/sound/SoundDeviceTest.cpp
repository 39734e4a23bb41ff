#include "engine/sound/SoundDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/common/FrameClock.h"

namespace {

std::uint32_t g_now = 0;
std::uint32_t FakeClock() { return g_now; }

WaveFormat Format(int channels, std::uint32_t rate, int bits) {
  WaveFormat f;
  f.formatTag = WaveFormatPcm;
  f.channels = static_cast<std::uint16_t>(channels);
  f.samplesPerSec = rate;
  f.bitsPerSample = static_cast<std::uint16_t>(bits);
  f.blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
  f.avgBytesPerSec = rate * f.blockAlign;
  return f;
}

void Fill(SoundBuffer& buffer, const std::vector<std::uint8_t>& frame) {
  std::vector<std::uint8_t> bytes;
  while (bytes.size() + frame.size() <= buffer.Size()) bytes.insert(bytes.end(), frame.begin(), frame.end());
  void* b1 = nullptr;
  void* b2 = nullptr;
  std::uint32_t n1 = 0, n2 = 0;
  ASSERT_TRUE(buffer.Lock(0, buffer.Size(), &b1, &n1, &b2, &n2));
  std::memcpy(b1, bytes.data(), n1);
  ASSERT_TRUE(buffer.Unlock());
}

struct SoundDeviceTest : ::testing::Test {
  void SetUp() override {
    g_now = 1000;
    SetMilliClockSource(FakeClock);
    device.Open();
  }
  void TearDown() override { SetMilliClockSource(nullptr); }
  SoundDevice device;
};

TEST_F(SoundDeviceTest, ConvertsEachSourceFormatToStereo) {
  struct Case {
    const char* name;
    WaveFormat format;
    std::vector<std::uint8_t> frame;
    std::int16_t left, right;
  };
  const Case cases[] = {
      {"8-bit mono 22050", Format(1, 22050, 8), {192}, 64 << 8, 64 << 8},
      {"8-bit stereo 44100", Format(2, 44100, 8), {0, 255}, -32768, 127 << 8},
      {"16-bit mono 22050", Format(1, 22050, 16), {0xB8, 0x0B}, 3000, 3000},
      {"16-bit stereo 44100", Format(2, 44100, 16), {0xE8, 0x03, 0x30, 0xF8}, 1000, -2000},
      {"16-bit stereo 11025", Format(2, 11025, 16), {0xE8, 0x03, 0x30, 0xF8}, 1000, -2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto buffer = device.CreateBuffer(c.format, 2 * c.format.avgBytesPerSec);
    ASSERT_TRUE(buffer);
    Fill(*buffer, c.frame);
    buffer->Play(true);
    std::vector<std::int16_t> out(2 * 3000);
    device.Mix(out.data(), 3000);
    for (int i = 0; i < 3000; ++i) {
      ASSERT_EQ(out[2 * i], c.left) << i;
      ASSERT_EQ(out[2 * i + 1], c.right) << i;
    }
  }
}

TEST_F(SoundDeviceTest, VolumeIsHundredthsOfADecibelAndSumsClamp) {
  EXPECT_EQ(VolumeGain(0), 32768);
  EXPECT_EQ(VolumeGain(-10000), 0);
  EXPECT_EQ(VolumeGain(-20000), 0);
  EXPECT_NEAR(VolumeGain(-2000), 3277, 1);   // -20 dB: a tenth
  EXPECT_NEAR(VolumeGain(-600), 16423, 2);   // -6 dB: about a half

  auto a = device.CreateBuffer(Format(1, 44100, 16), 88200);
  auto b = device.CreateBuffer(Format(1, 44100, 16), 88200);
  Fill(*a, {0x10, 0x27});  // 10000
  Fill(*b, {0x10, 0x27});
  a->Play(true);
  b->Play(true);
  std::int16_t out[2 * 64];
  device.Mix(out, 64);
  EXPECT_EQ(out[0], 20000);
  a->SetVolume(-2000);
  b->SetVolume(-10000);
  device.Mix(out, 64);
  EXPECT_NEAR(out[10], 1000, 1);
  a->SetVolume(0);
  b->SetVolume(0);
  Fill(*b, {0xFF, 0x7F});  // full scale: the sum clamps
  device.Mix(out, 64);
  EXPECT_EQ(out[10], 32767);
}

TEST_F(SoundDeviceTest, CursorsAndNotificationsFollowTheClockWithoutOutput) {
  ASSERT_FALSE(device.HasOutput());
  const WaveFormat f = Format(1, 22050, 16);
  auto buffer = device.CreateBuffer(f, 2 * f.avgBytesPerSec);
  ASSERT_TRUE(buffer);
  const std::uint32_t offsets[2] = {0, f.avgBytesPerSec};
  ASSERT_TRUE(buffer->SetNotificationPositions(offsets, 2));
  EXPECT_EQ(buffer->TakeNotification(), -1);
  buffer->Play(true);
  g_now += 10;
  EXPECT_EQ(buffer->TakeNotification(), 0);  // the start is played at once
  EXPECT_EQ(buffer->TakeNotification(), -1);
  std::uint32_t play = 0, write = 0;
  buffer->GetCurrentPosition(&play, &write);
  EXPECT_EQ(play, 220u * 2u);  // 10 ms of 22,050 frames
  EXPECT_GT(write, play);
  EXPECT_LT(write, play + 2048u);
  g_now += 989;
  EXPECT_EQ(buffer->TakeNotification(), -1);
  g_now += 2;
  EXPECT_EQ(buffer->TakeNotification(), 1);
  g_now += 1000;
  EXPECT_EQ(buffer->TakeNotification(), 0);  // wrapped
  buffer->Stop();
  g_now += 5000;
  EXPECT_EQ(buffer->TakeNotification(), -1);
  buffer->GetCurrentPosition(&play, &write);
  EXPECT_LT(play, 100u);
}

TEST_F(SoundDeviceTest, BufferPlayedOnceStopsAtItsEnd) {
  auto buffer = device.CreateBuffer(Format(2, 44100, 16), 4000);
  ASSERT_TRUE(buffer);
  buffer->Play(false);
  g_now += 50;
  EXPECT_FALSE(buffer->Playing());
}

TEST_F(SoundDeviceTest, RefusesFormatsItCannotMix) {
  WaveFormat f = Format(2, 44100, 16);
  f.formatTag = 2;
  EXPECT_FALSE(device.CreateBuffer(f, 1000));
  EXPECT_FALSE(device.CreateBuffer(Format(6, 44100, 16), 1000));
  EXPECT_FALSE(device.CreateBuffer(Format(2, 44100, 24), 1000));
  EXPECT_FALSE(device.CreateBuffer(Format(2, 44100, 16), 3));
}

}  // namespace
