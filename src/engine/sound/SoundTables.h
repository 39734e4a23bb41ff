#pragma once
// The sound tables compiled into the program: the file of every sound
// number and its parameter record. Sound numbers are the edition's own
// (music first, then the 75 effects).

#include <array>
#include <cstddef>
#include <cstdint>

#include "edition/Edition.h"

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

extern const std::array<SoundFileName, SoundCount> SoundFileNames;
extern const std::array<SoundParamRow, SoundCount> SoundParams;
