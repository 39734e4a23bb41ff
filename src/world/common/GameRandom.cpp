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

void DiscardRandom(std::uint64_t count) {
  g_draws += count;
  // The step x -> a x + c applied 2^k times is again of that form: squared
  // up bit by bit and applied where `count` has a bit.
  std::uint32_t a = 214013u, c = 2531011u;
  for (; count != 0; count >>= 1) {
    if ((count & 1u) != 0) g_state = g_state * a + c;
    c = c * (a + 1u);
    a = a * a;
  }
}

std::uint64_t RandomDrawCount() { return g_draws; }
void ResetRandomDrawCount() { g_draws = 0; }
std::uint32_t RandomState() { return g_state; }
