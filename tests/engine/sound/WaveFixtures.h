#pragma once
// Small builders for RIFF .WAV bytes in tests.

#include <cstdint>
#include <string>

namespace wavefix {

inline std::string Le16(std::uint32_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
inline std::string Le32(std::uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

inline std::string Chunk(const std::string& tag, const std::string& body) {
  std::string out = tag + Le32(static_cast<std::uint32_t>(body.size())) + body;
  if (body.size() % 2 != 0) out.push_back('\0');
  return out;
}

// The 16-byte PCM format chunk.
inline std::string Fmt(int channels, std::uint32_t rate, int bits) {
  const std::uint32_t block = static_cast<std::uint32_t>(channels * bits / 8);
  return Chunk("fmt ", Le16(1) + Le16(static_cast<std::uint32_t>(channels)) + Le32(rate) + Le32(rate * block) +
                           Le16(block) + Le16(static_cast<std::uint32_t>(bits)));
}

inline std::string Riff(const std::string& chunks) {
  return "RIFF" + Le32(static_cast<std::uint32_t>(chunks.size() + 4)) + "WAVE" + chunks;
}

// `frames` frames of 16-bit samples counting up from `first` (every
// channel the same), so any byte read can be checked.
inline std::string Ramp16(std::uint32_t frames, int channels, int first = 1) {
  std::string out;
  for (std::uint32_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) out += Le16(static_cast<std::uint32_t>(first + static_cast<int>(i)) & 0xFFFF);
  return out;
}

inline std::string Wave16(std::uint32_t frames, int channels, std::uint32_t rate) {
  return Riff(Fmt(channels, rate, 16) + Chunk("data", Ramp16(frames, channels)));
}

}  // namespace wavefix
