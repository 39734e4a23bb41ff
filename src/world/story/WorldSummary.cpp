#include "world/story/WorldSummary.h"

#include <cstddef>

namespace {

inline constexpr int KindSlots = 30;
inline constexpr int WetLandLimit = 13;
inline constexpr int LandCharacterWetlands = 4;

int BlockCount(const WorldRecord& w) {
  const int n = w.blocksPerRow * w.blocksPerColumn;
  return n < 0 ? 0 : (static_cast<std::size_t>(n) <= w.blocks.size() ? n : static_cast<int>(w.blocks.size()));
}

// Columns and rows 0-2, 3-4 and 5-7 of the block grid.
int GridThird(int b) { return b <= 2 ? 0 : (b <= 4 ? 1 : 2); }

}  // namespace

int RegionDirection(const WorldRecord& world, int region) {
  int grid[9] = {};
  const int n = BlockCount(world);
  for (int i = 0; i < n; ++i) {
    if (world.blocks[static_cast<std::size_t>(i)].nameIndex != region) continue;
    const int bx = world.blocksPerRow > 0 ? i % world.blocksPerRow : 0;
    const int by = world.blocksPerRow > 0 ? i / world.blocksPerRow : 0;
    ++grid[GridThird(by) * 3 + GridThird(bx)];
  }
  for (int count = 9; count >= 1; --count)
    for (int cell = 0; cell < 9; ++cell)
      if (grid[cell] == count) return cell;
  return NoDirection;
}

WorldSummary SummarizeWorld(const WorldRecord& world) {
  WorldSummary s;
  const int n = BlockCount(world);
  int a = 0, b = 0, c = 0;
  int kinds[KindSlots] = {};
  for (int i = 0; i < n; ++i) {
    const int kind = world.blocks[static_cast<std::size_t>(i)].kind;
    if (kind == BlockKindForest) ++a;
    if (kind == BlockKindLake || kind == BlockKindWetland) ++b;
    if (kind == BlockKindMountains) ++c;
    if (kind != BlockKindSeaSide && kind >= 0 && kind < KindSlots) ++kinds[kind];
  }
  // The land's character; it starts at 0 for every composition.
  if (c < b && a < b) s.landCharacter = a >= c ? 1 : 0;
  else if (b < c && a < c) s.landCharacter = b < a ? 2 : 0;
  else if (b < a && c < a) s.landCharacter = b < c ? 2 : 1;
  if (b > WetLandLimit) s.landCharacter = LandCharacterWetlands;

  // Each kind that beats every count before it becomes the first feature
  // and gives up its count; the largest count left is the second.
  int best = 0;
  for (int k = 0; k < KindSlots; ++k) {
    if (kinds[k] > best) {
      best = kinds[k];
      s.feature1 = k;
      kinds[k] = 0;
    }
  }
  best = -1;
  for (int k = 0; k < KindSlots; ++k) {
    if (kinds[k] > best) {
      best = kinds[k];
      s.feature2 = k;
    }
  }

  int regions1[RegionNameCount] = {};
  int regions2[RegionNameCount] = {};
  for (int i = 0; i < n; ++i) {
    const RegionBlock& blk = world.blocks[static_cast<std::size_t>(i)];
    if (blk.nameIndex < 0 || blk.nameIndex >= RegionNameCount) continue;
    if (blk.kind == s.feature1) ++regions1[blk.nameIndex];
    if (blk.kind == s.feature2) ++regions2[blk.nameIndex];
  }
  best = -1;
  for (int r = 0; r < RegionNameCount; ++r) {
    if (regions1[r] > best) {  // an earlier index wins a tie
      best = regions1[r];
      s.region1 = r;
    }
  }
  best = -1;
  for (int r = 0; r < RegionNameCount; ++r) {
    if (r == s.region1) continue;
    if (regions2[r] >= best) {  // a later index wins a tie
      best = regions2[r];
      s.region2 = r;
    }
  }
  const int d1 = RegionDirection(world, s.region1);
  const int d2 = RegionDirection(world, s.region2);
  // A region without blocks stands in the centre.
  s.direction1 = d1 == NoDirection ? CentreDirection : d1;
  s.direction2 = d2 == NoDirection ? CentreDirection : d2;
  return s;
}
