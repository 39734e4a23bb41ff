#pragma once
// The game's one random generator. Every scenario is rebuilt draw by draw
// from its code, so the generator is fixed: a 32-bit linear congruential
// state (x 214013 + 2531011) whose results are bits 16-30 (0 to 32767).
// Nothing in the game may use another generator for game decisions.

#include <cstdint>

inline constexpr int RandomMax = 32767;

// The generator's state and its draw counter. They live here, not behind a
// call, so that a draw inlines into the walks that make thousands of them;
// nothing but the functions of this header and GameRandom.cpp touches them.
namespace game_random {
inline std::uint32_t state = 1;
inline std::uint64_t draws = 0;
}  // namespace game_random

// Sets the state to the seed (what seeding the generator with a number does).
void SeedRandom(std::uint32_t seed);
// One draw, 0 to 32767.
inline int Random() {
  game_random::state = game_random::state * 214013u + 2531011u;
  ++game_random::draws;
  return static_cast<int>((game_random::state >> 16) & 0x7fffu);
}
// True in `percent` of a hundred: one draw, Random() % 100 < percent.
inline bool RandomChance(int percent) { return Random() % 100 < percent; }
// Moves the generator on as `count` draws whose results nobody reads would
// (the same state and the same draw count), in about 64 steps however large
// `count` is.
void DiscardRandom(std::uint64_t count);

// Test and tool hook: the number of draws made since the last reset.
std::uint64_t RandomDrawCount();
void ResetRandomDrawCount();
// The raw state, for tools that report where the generator stands.
std::uint32_t RandomState();
