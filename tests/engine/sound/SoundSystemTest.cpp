#include "engine/sound/SoundSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "WaveFixtures.h"
#include "engine/common/FrameClock.h"
#include "engine/common/TaskScheduler.h"
#include "engine/sound/SoundTables.h"
#include "support/TempFolder.h"
#include "support/MilliClock.h"

using namespace wavefix;

namespace {

using testclock::g_millis;
using testclock::TestClock;

constexpr int FirstEffect = MusicCount;

struct SoundSystemTest : ::testing::Test {
  void SetUp() override {
    g_millis = 50000;
    SetMilliClockSource(TestClock);
    // Music 0 plays once, music 1 and 2 loop (the tables' loop column).
    folder.Write("SOUND/BGM01.WAV", Wave16(44100 * 3 / 2, 2, 44100));  // 1.5 s
    folder.Write("SOUND/BGM02.WAV", Wave16(22050, 2, 44100));          // 0.5 s
    folder.Write("SOUND/BGM03.WAV", Wave16(44100, 2, 44100));
    folder.Write("SOUND/SE01.WAV", Wave16(22050 * 3 / 10, 1, 22050));  // 0.3 s
    InitSoundSystem(system);
    SetSoundTables(system, SoundFileNames.data(), SoundParams.data(), SoundCount);
    SetSoundSystem(&system);
  }
  void TearDown() override {
    ReleaseSoundSystem();
    ClearSoundTables(system);
    ShutdownSoundSystem(system);
    SetMilliClockSource(nullptr);
  }

  // One frame of the loop: the clock moves on, then the sound update runs.
  void Frame() {
    g_millis += (frame_++ % 3 == 0) ? 16 : 17;
    UpdateSounds();
  }
  // Runs frames until sound `id` has ended; returns the milliseconds that
  // took, or -1 after `limitMs`.
  int MillisecondsUntilEnded(int id, int limitMs) {
    const std::uint32_t start = g_millis;
    while (GetSoundState(id) == 0) {
      if (static_cast<int>(g_millis - start) > limitMs) return -1;
      Frame();
    }
    return static_cast<int>(g_millis - start);
  }
  PlayingSound* Sound(int id) {
    for (PtrListNode* n = system.playing.head; n != nullptr; n = n->next)
      if (static_cast<PlayingSound*>(n->item)->id == id) return static_cast<PlayingSound*>(n->item);
    return nullptr;
  }

  TempFolder folder;
  SoundSystem system;
  int frame_ = 0;
};

TEST_F(SoundSystemTest, MusicIsReplacedByKeyUnlessItIsTheSamePiece) {
  int first = -1, again = -1, other = -1;
  ASSERT_EQ(StartSound(1, &first, 0), 1);
  Frame();
  Frame();
  ASSERT_NE(Sound(first), nullptr);
  const std::uint32_t readBefore = Sound(first)->reader.readPosition;
  ASSERT_EQ(StartSound(1, &again, 0), 1);
  EXPECT_EQ(again, first);
  Frame();
  EXPECT_EQ(Sound(first)->reader.readPosition, readBefore);  // not restarted
  EXPECT_EQ(system.playing.count, 1);
  ASSERT_EQ(StartSound(2, &other, 0), 1);
  EXPECT_NE(other, first);
  EXPECT_EQ(GetSoundState(first), 1);
  EXPECT_EQ(system.playing.count, 1);
  // Another key is another channel.
  int second = -1;
  StartSound(1, &second, 5);
  EXPECT_EQ(system.playing.count, 2);
  // A looping piece never ends.
  EXPECT_EQ(MillisecondsUntilEnded(other, 8000), -1);
}

TEST_F(SoundSystemTest, EffectsPlayOnceAndEndInTime) {
  int a = -1, b = -1;
  StartSound(FirstEffect, &a);
  StartSound(FirstEffect, &b);
  EXPECT_NE(a, b);
  EXPECT_EQ(system.playing.count, 2);
  Frame();
  EXPECT_EQ(GetSoundState(a), 0);
  EXPECT_EQ(GetSoundState(b), 0);
  ASSERT_NE(Sound(a)->stream.buffer, nullptr);
  EXPECT_TRUE(Sound(a)->stream.buffer->Playing());
  // Ends one to two seconds after its last sample was queued (at the start).
  const int ms = MillisecondsUntilEnded(a, 5000);
  EXPECT_GE(ms, 1000);
  EXPECT_LE(ms, 2000 + 17);
  EXPECT_EQ(GetSoundState(b), 1);
  EXPECT_EQ(system.playing.count, 0);
  EXPECT_EQ(GetSoundState(12345), 1);
}

TEST_F(SoundSystemTest, MusicThatPlaysOnceEndsByItself) {
  int id = -1;
  StartSound(0, &id, 0);
  // 1.5 s of data: the last of it is queued after one second.
  const int ms = MillisecondsUntilEnded(id, 6000);
  EXPECT_GE(ms, 1500);
  EXPECT_LE(ms, 1000 + 2000 + 17);
}

TEST_F(SoundSystemTest, MuteAndVolume) {
  int music = -1, effect = -1;
  StartSound(1, &music, 0);
  StartSound(FirstEffect, &effect);
  Frame();
  EXPECT_EQ(Sound(music)->stream.buffer->Volume(), 0);
  MuteMusic(1);
  Frame();
  EXPECT_EQ(Sound(music)->stream.buffer->Volume(), VolumeSilent);
  EXPECT_EQ(Sound(effect)->stream.buffer->Volume(), 0);
  // Music started while muted stays silent until unmuted.
  StartSound(2, &music, 0);
  Frame();
  EXPECT_EQ(Sound(music)->stream.buffer->Volume(), VolumeSilent);
  MuteEffects(1);
  Frame();
  std::vector<std::int16_t> out(2 * 500, 1);
  system.device.Mix(out.data(), 500);
  EXPECT_EQ(out, std::vector<std::int16_t>(2 * 500, 0));
  MuteMusic(0);
  SetMusicVolume(50);
  Frame();
  EXPECT_EQ(Sound(music)->stream.buffer->Volume(), -5000);
  EXPECT_EQ(Sound(effect)->stream.buffer->Volume(), VolumeSilent);
  // Sounds started later start at full volume again.
  int later = -1;
  StartSound(1, &later, 3);
  Frame();
  EXPECT_EQ(Sound(later)->stream.buffer->Volume(), 0);
}

TEST_F(SoundSystemTest, BadFilesEndInsteadOfPlaying) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"missing", ""},
      {"not a wave", "hello"},
      {"looping piece with empty data", Riff(Fmt(2, 44100, 16) + Chunk("data", ""))},
      {"looping piece whose data lies past the end", Riff(Fmt(2, 44100, 16)) + "data" + Le32(100000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(folder.Path() / "SOUND/BGM02.WAV");
    if (!c.bytes.empty()) folder.Write("SOUND/BGM02.WAV", c.bytes);
    int id = -1;
    StartSound(1, &id, 0);
    const int ms = MillisecondsUntilEnded(id, 5000);
    EXPECT_GE(ms, 0);
    EXPECT_LE(ms, 2000 + 17);
  }
  StartSound(SoundCount + 4, nullptr, 7);  // no such sound number
  Frame();
  Frame();
  EXPECT_EQ(system.playing.count, 0);
}

TEST_F(SoundSystemTest, LoopingPieceWhoseFileShrinksStops) {
  int id = -1;
  StartSound(1, &id, 0);
  Frame();
  folder.Write("SOUND/BGM02.WAV", Riff(Fmt(2, 44100, 16)));
  EXPECT_GE(MillisecondsUntilEnded(id, 5000), 0);
}

TEST_F(SoundSystemTest, StreamedOutputFollowsTheFileAcrossRefillsAndLoops) {
  // 1.5 s of looping music whose frame i holds i / 4 on both channels.
  std::string data;
  const std::uint32_t frames = 44100 * 3 / 2;
  for (std::uint32_t i = 0; i < frames; ++i) data += Le16(i / 4) + Le16(i / 4);
  folder.Write("SOUND/BGM02.WAV", Riff(Fmt(2, 44100, 16) + Chunk("data", data)));
  StartSound(1, nullptr, 0);
  Frame();
  const std::uint32_t start = g_millis;  // it started playing in this update
  std::uint64_t mixedHere = 0;        // frames the checks themselves take
  for (const std::uint32_t at : {300u, 999u, 1001u, 1499u, 1600u, 2900u, 4100u, 6350u}) {
    while (g_millis - start < at) Frame();
    std::int16_t out[2];
    system.device.Mix(out, 1);
    const std::uint64_t played = static_cast<std::uint64_t>(g_millis - start) * 44100 / 1000 + mixedHere++;
    const int expected = static_cast<int>((played % frames) / 4);
    EXPECT_NEAR(out[0], expected, 1) << "at " << (g_millis - start) << " ms";
    EXPECT_EQ(out[0], out[1]);
  }
}

TEST_F(SoundSystemTest, EightBitSoundIsPaddedWithItsSilence) {
  std::string data(22050 * 3 / 10, static_cast<char>(200));
  folder.Write("SOUND/SE01.WAV", Riff(Fmt(1, 22050, 8) + Chunk("data", data)));
  int id = -1;
  StartSound(FirstEffect, &id);
  Frame();
  std::int16_t out[2];
  system.device.Mix(out, 1);
  EXPECT_EQ(out[0], (200 - 128) << 8);
  while (g_millis < 50000 + 600) Frame();
  ASSERT_EQ(GetSoundState(id), 0);
  system.device.Mix(out, 1);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 0);
}

// A task that waits for sound `id` to end and keeps what the wait said.
struct SoundWaiter {
  int id = -1;
  int result = -1;
};

void WaitForSound(std::uintptr_t argument) {
  auto* waiter = reinterpret_cast<SoundWaiter*>(argument);
  waiter->result = WaitSoundEnd(waiter->id);
}

// The temple, the inn, the camp's sleep and the battle's cues wait for an
// effect's end this way. With a device that plays on the wait ends with the
// sound; a device whose clock stands still never reports the end, and the
// wait gives up after the sound's own time (0.3 s, a whole second) and three
// seconds more, 240 frames, instead of holding the screen for good.
TEST_F(SoundSystemTest, TheWaitForASoundsEndEndsWithItOrGivesUp) {
  for (const bool stuck : {false, true}) {
    SCOPED_TRACE(stuck ? "a device that never reports the end" : "a device that plays on");
    KillAllTasks();
    ResetTaskScheduler();
    SoundWaiter waiter;
    ASSERT_EQ(StartSound(FirstEffect, &waiter.id), 1);
    ASSERT_NE(StartTask(WaitForSound, reinterpret_cast<std::uintptr_t>(&waiter)), 0);
    int frames = 0;
    for (; waiter.result < 0 && frames < 100000; ++frames) {
      if (stuck) UpdateSounds();
      else Frame();
      RunTasks();
    }
    if (stuck) {
      EXPECT_EQ(waiter.result, 0);
      EXPECT_EQ(GetSoundState(waiter.id), 0);
      EXPECT_EQ(SoundEndWaitFrames(waiter.id), 4 * 60);
      EXPECT_GE(frames, 4 * 60);
      EXPECT_LE(frames, 4 * 60 + 2);
    } else {
      EXPECT_EQ(waiter.result, 1);
      EXPECT_EQ(GetSoundState(waiter.id), 1);
      EXPECT_LT(frames, 4 * 60);
    }
    StopAllSounds();
  }
  KillAllTasks();
  // Outside a task nothing can wait: an unended sound gives up at once, a
  // sound that never was has ended.
  int id = -1;
  StartSound(FirstEffect, &id);
  EXPECT_EQ(WaitSoundEnd(id), 0);
  EXPECT_EQ(WaitSoundEnd(12345), 1);
}

TEST(SoundTables, FileNamesAndLoopColumn) {
  EXPECT_STREQ(SoundFileNames[0].data(), ".\\SOUND\\BGM01.WAV");
  EXPECT_STREQ(SoundFileNames[MusicCount - 1].data(), IsDeluxe ? ".\\SOUND\\BGM26.WAV" : ".\\SOUND\\BGM23.WAV");
  EXPECT_STREQ(SoundFileNames[MusicCount].data(), ".\\SOUND\\SE01.WAV");
  EXPECT_STREQ(SoundFileNames[SoundCount - 1].data(), ".\\SOUND\\SE75.WAV");
  for (int n = 0; n < SoundCount; ++n) {
    // Copies: the packed fields cannot be bound to references.
    const int fileIndex = SoundParams[static_cast<std::size_t>(n)].fileIndex;
    const int loop = SoundParams[static_cast<std::size_t>(n)].loop;
    const int rate = SoundParams[static_cast<std::size_t>(n)].sampleRate;
    EXPECT_EQ(fileIndex, n);
    EXPECT_EQ(loop, (n < MusicCount && n != 0 && n != 14 && n != 21) ? 1 : 0) << n;
    EXPECT_EQ(rate, n < MusicCount ? 44100 : 22050);
  }
}

}  // namespace
