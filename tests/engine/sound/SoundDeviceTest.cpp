/*
 * Drives the software sound device without an audio output: the tests either pull mixed samples
 * with Mix or move a fake clock and watch the cursors and notifications. Buffers are filled
 * through Lock and Unlock, as a game would fill them, and the output is compared with values
 * worked out by hand. The block mixer is also held against a plain frame-by-frame mixer written
 * here, at each vector width the processor offers.
 */
#include "engine/sound/SoundDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/common/FrameClock.h"
#include "support/MilliClock.h"

namespace {

using testclock::g_millis;
using testclock::TestClock;

// The byte rate is built on blockAlign, so that has to be set first: stereo 16-bit at 44100 has 4
// bytes a frame and 176400 a second.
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

// Repeats one frame over the whole buffer. The frame's size must divide the buffer's, because
// memcpy takes n1 bytes from the copy. A lock from 0 over the full size does not wrap, so the
// first span covers it all.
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

// The test clock is in place before the device opens, so that the device does not see time jump
// from the real clock to the fake one.
struct SoundDeviceTest : ::testing::Test {
  void SetUp() override {
    g_millis = 1000;
    SetMilliClockSource(TestClock);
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
  // Eight-bit samples are centred on 128 and scaled up: 192 gives 64 << 8, 0 gives -32768.
  // Sixteen-bit ones are low byte first, so B8 0B is 3000. Each buffer repeats a single frame, so
  // interpolating between neighbours changes nothing and every output sample must match exactly.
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

// A stream starts a piece on a new buffer without writing it first: a new
// buffer of every format plays silence (8-bit sound's silence is 128).
TEST_F(SoundDeviceTest, ANewBufferHoldsSilence) {
  for (const WaveFormat& f : {Format(1, 22050, 8), Format(2, 44100, 8), Format(1, 11025, 16), Format(2, 44100, 16)}) {
    SCOPED_TRACE(testing::Message() << f.channels << " channels, " << f.bitsPerSample << " bits");
    auto buffer = device.CreateBuffer(f, 2 * f.avgBytesPerSec);
    ASSERT_TRUE(buffer);
    buffer->Play(true);
    // Filled with ones, so a Mix that wrote nothing would not pass for silence.
    std::vector<std::int16_t> out(2 * 3000, 1);
    device.Mix(out.data(), 3000);
    EXPECT_EQ(std::count(out.begin(), out.end(), 0), static_cast<long>(out.size()));
  }
}

// Gain is a fraction of 32768, ten times less for each 2000 down, and exactly zero from -10000 on.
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
  // One buffer at a tenth of 10000 and the other muted leave about 1000, which also shows that
  // volume belongs to the buffer and can change while it plays.
  a->SetVolume(-2000);
  b->SetVolume(-10000);
  device.Mix(out, 64);
  EXPECT_NEAR(out[10], 1000, 1);
  a->SetVolume(0);
  b->SetVolume(0);
  // 10000 + 32767 is 42767, past the 16-bit range; without the clamp it would wrap to a negative
  // sample.
  Fill(*b, {0xFF, 0x7F});  // full scale: the sum clamps
  device.Mix(out, 64);
  EXPECT_EQ(out[10], 32767);
}

TEST_F(SoundDeviceTest, CursorsAndNotificationsFollowTheClockWithoutOutput) {
  ASSERT_FALSE(device.HasOutput());
  const WaveFormat f = Format(1, 22050, 16);
  auto buffer = device.CreateBuffer(f, 2 * f.avgBytesPerSec);
  ASSERT_TRUE(buffer);
  // The marks lie at the start and at one second of a two-second ring. TakeNotification hands out
  // a mark once and then gives -1 until the next is passed.
  const std::uint32_t offsets[2] = {0, f.avgBytesPerSec};
  ASSERT_TRUE(buffer->SetNotificationPositions(offsets, 2));
  EXPECT_EQ(buffer->TakeNotification(), -1);
  buffer->Play(true);
  g_millis += 10;
  EXPECT_EQ(buffer->TakeNotification(), 0);  // the start is played at once
  EXPECT_EQ(buffer->TakeNotification(), -1);
  std::uint32_t play = 0, write = 0;
  buffer->GetCurrentPosition(&play, &write);
  EXPECT_EQ(play, 220u * 2u);  // 10 ms of 22,050 frames
  EXPECT_GT(write, play);
  EXPECT_LT(write, play + 2048u);
  // Brings the clock to 999 ms, just short of the second mark; two more milliseconds cross it. A
  // further second lands 1 ms beyond the wrap, so the mark at the start reports again.
  g_millis += 989;
  EXPECT_EQ(buffer->TakeNotification(), -1);
  g_millis += 2;
  EXPECT_EQ(buffer->TakeNotification(), 1);
  g_millis += 1000;
  EXPECT_EQ(buffer->TakeNotification(), 0);  // wrapped
  buffer->Stop();
  g_millis += 5000;
  EXPECT_EQ(buffer->TakeNotification(), -1);
  // Stopped 1 ms after the wrap, the cursor stands at about 44 bytes; had the 5 seconds counted,
  // it would have moved on.
  buffer->GetCurrentPosition(&play, &write);
  EXPECT_LT(play, 100u);
}

// 4000 bytes are 1000 stereo frames, about 23 ms, so after 50 ms the buffer must have ended by the
// clock alone, with no call to Mix.
TEST_F(SoundDeviceTest, BufferPlayedOnceStopsAtItsEnd) {
  auto buffer = device.CreateBuffer(Format(2, 44100, 16), 4000);
  ASSERT_TRUE(buffer);
  buffer->Play(false);
  g_millis += 50;
  EXPECT_FALSE(buffer->Playing());
}

// The mixer works in runs between wraps; a plain frame-by-frame mix with the
// wrap tested on every frame is the reference it must equal, sample for
// sample, whatever the format, rate, length and position.
std::int32_t ReferenceSample(const std::vector<std::uint8_t>& bytes, const WaveFormat& f, std::uint32_t frame,
                             int channel) {
  const std::size_t at = static_cast<std::size_t>(frame) * f.blockAlign;
  // Mono has one sample per frame, which serves both output sides.
  const int ch = f.channels == 2 ? channel : 0;
  if (f.bitsPerSample == 8) return (static_cast<std::int32_t>(bytes[at + ch]) - 128) << 8;
  return static_cast<std::int16_t>(bytes[at + 2 * ch] | (bytes[at + 2 * ch + 1] << 8));
}

// Positions are frame numbers in 32.32 fixed point: at 22050 the step is half a frame, 1 << 31.
// Output after the end of a buffer played once stays at the zeros it was created with.
std::vector<std::int16_t> ReferenceMix(const std::vector<std::uint8_t>& bytes, const WaveFormat& f, bool looping,
                                       std::uint32_t startFrame, std::int32_t gain, int frames) {
  const std::uint32_t count = static_cast<std::uint32_t>(bytes.size() / f.blockAlign);
  const std::uint64_t end = static_cast<std::uint64_t>(count) << 32;
  const std::uint64_t step = (static_cast<std::uint64_t>(f.samplesPerSec) << 32) / 44100;
  std::uint64_t pos = static_cast<std::uint64_t>(startFrame) << 32;
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2, 0);
  for (int n = 0; n < frames; ++n) {
    const std::uint32_t i = static_cast<std::uint32_t>(pos >> 32);
    // The neighbour of the last frame is frame 0, even when the buffer does not loop, and the
    // mixer has to agree on that.
    const std::uint32_t j = i + 1 == count ? 0 : i + 1;
    for (int c = 0; c < 2; ++c) {
      std::int32_t v = ReferenceSample(bytes, f, i, c);
      if (step != (std::uint64_t{1} << 32)) {
        // Keeps the top 15 bits of the fraction. The largest difference, 65535, times 32767 still
        // fits a signed 32-bit number; one more bit would overflow.
        const std::int32_t frac = static_cast<std::int32_t>((pos >> 17) & 0x7FFF);
        v += ((ReferenceSample(bytes, f, j, c) - v) * frac) >> 15;
      }
      out[2 * n + c] = static_cast<std::int16_t>(std::clamp((v * gain) >> 15, -32768, 32767));
    }
    pos += step;
    // A loop and not a single test, since one step can pass a short buffer's end several times: at
    // 192000 it covers more than four frames, and one row has a buffer of one frame.
    while (pos >= end) {
      pos -= end;
      if (!looping) return out;
    }
  }
  return out;
}

TEST_F(SoundDeviceTest, BlockMixEqualsFrameByFrameReference) {
  struct Case {
    int channels, bits;
    std::uint32_t rate, frames, start;
    bool looping;
    int volume;
  };
  const Case cases[] = {
      {2, 16, 44100, 3000, 0, true, 0},       {2, 16, 44100, 700, 650, true, -600},
      {1, 16, 22050, 501, 17, true, -600},    {2, 16, 11025, 333, 0, true, -1200},
      {1, 8, 8000, 97, 96, true, 0},          {2, 8, 48000, 1000, 3, true, -300},
      {1, 16, 192000, 1, 0, true, 0},         {2, 16, 32000, 2, 1, true, -10},
      {2, 16, 44100, 800, 100, false, 0},     {1, 16, 22050, 900, 899, false, -600},
      {1, 8, 96000, 3, 0, true, 0},
      // Mono 16-bit below the output rate, eight frames at a time: full
      // volume, a step just under one frame, buffers too short for a group
      // of loads, and a start a few frames before the end.
      {1, 16, 11025, 1000, 3, true, 0},       {1, 16, 44099, 613, 600, true, -900},
      {1, 16, 22050, 7, 0, true, -600},       {1, 16, 30000, 12, 11, true, 0},
      {1, 16, 8000, 250, 245, false, -50},
  };
  // Every vector width this processor runs mixes the same samples.
  const MixWidth chosen = CurrentMixWidth();
  for (const MixWidth width : {MixWidth::Baseline, MixWidth::Avx2}) {
    // A processor without this width skips it, so the comparison covers just what can run here.
    if (!MixWidthAvailable(width)) continue;
    ASSERT_TRUE(SetMixWidth(width));
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (width == MixWidth::Avx2 ? "AVX2: " : "baseline: ") << c.channels << " ch "
                                      << c.bits << " bit " << c.rate << " Hz, " << c.frames << " frames from "
                                      << c.start << (c.looping ? " looping" : " once"));
      const WaveFormat f = Format(c.channels, c.rate, c.bits);
      auto buffer = device.CreateBuffer(f, c.frames * f.blockAlign);
      ASSERT_TRUE(buffer);
      std::vector<std::uint8_t> bytes(buffer->Size());
      // Seeded from the row, so each vector width mixes the same bytes and a failure can be
      // repeated.
      std::uint32_t noise = c.rate + c.frames;
      for (std::uint8_t& b : bytes) {
        noise = noise * 214013u + 2531011u;
        b = static_cast<std::uint8_t>(noise >> 24);
      }
      void* b1 = nullptr;
      std::uint32_t n1 = 0;
      ASSERT_TRUE(buffer->Lock(0, buffer->Size(), &b1, &n1, nullptr, nullptr));
      std::memcpy(b1, bytes.data(), n1);
      ASSERT_TRUE(buffer->Unlock());
      // The start is given in frames but the cursor counts bytes, and it is set before Play so
      // that mixing begins there.
      buffer->SetCurrentPosition(c.start * f.blockAlign);
      buffer->SetVolume(c.volume);
      buffer->Play(c.looping);
      // Several device blocks, so runs meet the block edges as well as the wraps.
      constexpr int Frames = 3 * SoundDevice::LeadFrames + 77;
      std::vector<std::int16_t> out(Frames * 2);
      device.Mix(out.data(), Frames);
      EXPECT_EQ(out, ReferenceMix(bytes, f, c.looping, c.start, VolumeGain(c.volume), Frames));
    }
  }
  // The width is a setting outside the fixture, so the one found at the start is put back for the
  // tests that follow.
  SetMixWidth(chosen);
}

TEST_F(SoundDeviceTest, RefusesFormatsItCannotMix) {
  WaveFormat f = Format(2, 44100, 16);
  f.formatTag = 2;
  EXPECT_FALSE(device.CreateBuffer(f, 1000));
  EXPECT_FALSE(device.CreateBuffer(Format(6, 44100, 16), 1000));
  EXPECT_FALSE(device.CreateBuffer(Format(2, 44100, 24), 1000));
  // Three bytes do not hold even one 4-byte stereo frame. The rows before it each change one thing
  // from a format that is accepted: the tag, the channels, the bits.
  EXPECT_FALSE(device.CreateBuffer(Format(2, 44100, 16), 3));
}

}  // namespace
