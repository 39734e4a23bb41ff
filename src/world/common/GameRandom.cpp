#include "world/common/GameRandom.h"

namespace {
std::uint32_t g_state = 1;
std::uint64_t g_draws = 0;
}  // namespace

void SeedRandom(std::uint32_t seed) { g_state = seed; }

int Random() {
  g_state = g_state * 214013u + 2531011u;
  ++g_draws;
  return static_cast<int>((g_state >> 16) & 0x7fffu);
}

std::uint64_t RandomDrawCount() { return g_draws; }
void ResetRandomDrawCount() { g_draws = 0; }
std::uint32_t RandomState() { return g_state; }
