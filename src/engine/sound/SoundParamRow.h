#pragma once
// A sound's parameter record and the name of its file, as the sound tables
// hold them.

#include <array>
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct SoundParamRow {
  std::int32_t fileIndex;     // equal to the sound number
  std::int32_t sampleRate;
  std::uint8_t bitsPerSample;
  std::uint8_t channels;
  std::int32_t length;        // bytes of sample data in the file
  std::int32_t loop;          // 1: repeats without end
  std::int32_t reserved;
  std::int32_t flag;          // 1 for music 18, 19 and 20
  std::uint8_t tag;           // 255, 21 for music 18 and 19
  std::uint8_t padding[3];
};
#pragma pack(pop)
static_assert(sizeof(SoundParamRow) == 30);
static_assert(offsetof(SoundParamRow, length) == 10);
static_assert(offsetof(SoundParamRow, loop) == 14);
static_assert(offsetof(SoundParamRow, flag) == 22);
static_assert(offsetof(SoundParamRow, tag) == 26);

using SoundFileName = std::array<char, 24>;
// The folder every sound file lies in.
inline constexpr const char* SoundFolder = ".\\SOUND\\";
