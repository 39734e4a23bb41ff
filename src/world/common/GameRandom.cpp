#include "world/common/GameRandom.h"

void SeedRandom(std::uint32_t seed) { game_random::state = seed; }

void DiscardRandom(std::uint64_t count) {
  game_random::draws += count;
  // The step x -> a x + c applied 2^k times is again of that form: squared
  // up bit by bit and applied where `count` has a bit.
  std::uint32_t a = 214013u, c = 2531011u;
  for (; count != 0; count >>= 1) {
    if ((count & 1u) != 0) game_random::state = game_random::state * a + c;
    c = c * (a + 1u);
    a = a * a;
  }
}

std::uint64_t RandomDrawCount() { return game_random::draws; }
void ResetRandomDrawCount() { game_random::draws = 0; }
std::uint32_t RandomState() { return game_random::state; }
