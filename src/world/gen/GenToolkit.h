#pragma once
// What every scenario generator (world, dungeons, towns, items, roster, keys)
// shares: the draw, the four direction steps and the guards that end a search
// which could never succeed. Each generator brings the names it uses into its
// own internal header; any of those headers may be included together.

#include "world/common/GameRandom.h"

namespace gen {

// One draw of the game's random generator: every generator draws through it,
// so the order of draws (and with it every scenario) stays as it is.
inline int Draw() { return Random(); }

// Direction steps: 0 = y + 1, 1 = x - 1, 2 = y - 1, 3 = x + 1.
inline constexpr int DirX[4] = {0, -1, 0, 1};
inline constexpr int DirY[4] = {1, 0, -1, 0};

// A loop that draws until a condition holds which does not change while the
// loop runs: after some misses it asks once whether any candidate exists at
// all; when none does the loop could never end and GiveUp is called (it must
// not return: it throws the generator's own give-up). A hard bound far beyond
// any seen search ends the loop too.
inline constexpr long SearchCheckAfter = 4096;
inline constexpr long SearchHardBound = 1L << 24;
template <class GiveUp>
class SearchGuard {
 public:
  SearchGuard(GiveUp giveUp = GiveUp{}) : giveUp_(giveUp) {}

  template <class AnyCandidate>
  void Miss(AnyCandidate anyCandidate) {
    ++misses_;
    if (misses_ == SearchCheckAfter && !anyCandidate()) giveUp_();
    if (misses_ >= SearchHardBound) giveUp_();
  }

 private:
  GiveUp giveUp_;
  long misses_ = 0;
};

// Counts the turns of a loop whose condition changes as it runs (retries,
// name draws, walks); gives up past the bound.
template <class GiveUp>
inline void CountTurn(long& turns, long bound, GiveUp giveUp) {
  if (++turns > bound) giveUp();
}

}  // namespace gen
