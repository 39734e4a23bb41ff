#pragma once
// The game's one random generator. Every scenario is rebuilt draw by draw
// from its code, so the generator is fixed: a 32-bit linear congruential
// state (x 214013 + 2531011) whose results are bits 16-30 (0 to 32767).
// Nothing in the game may use another generator for game decisions.

#include <cstdint>

inline constexpr int RandomMax = 32767;

// Sets the state to the seed (what seeding the generator with a number does).
void SeedRandom(std::uint32_t seed);
// One draw, 0 to 32767.
int Random();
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
