// Whole scenarios on the sample data set (and on no data at all): where the
// distribution and the key placement leave every instance.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/common/Fnv1a.h"
#include "world/ScenarioFixture.h"
#include "support/SampleScenarioFixture.h"
#include "world/gen/items/DistributeItems.h"
#include "world/gen/keys/PlaceKeys.h"
#include "world/gen/dungeon/DungeonGen.h"
#include "world/state/ScenarioFlags.h"
#include "edition/Edition.h"
#include "world/gen/town/TownMaps.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemImages.h"
#include "world/items/ItemRegistry.h"
#include "world/keys/KeyTable.h"
#include "world/maps/DungeonCells.h"
#include "world/records/ScenarioHeader.h"
#include "shell/save/ScenarioSlots.h"

namespace {

// Tally for one serial. With more than one container, only the name of the last one visited is
// kept.
struct Where {
  int containers = 0;
  std::string last;
};

// Every container's serials, named.
std::vector<Where> Holders() {
  // Indexed by serial, so entry 5 belongs to serial 5 and an instance held nowhere keeps a count
  // of 0.
  std::vector<Where> at(static_cast<std::size_t>(g_ItemRegistry.nextSerial));
  auto note = [&](const CountedItemList& l, const std::string& name) {
    for (std::int32_t s : l.serials) {
      // A bad serial is reported and skipped, because using it as an index would reach outside the
      // vector. The negative test comes before the cast, which would turn -1 into a huge number.
      if (s < 0 || static_cast<std::size_t>(s) >= at.size()) {
        ADD_FAILURE() << name << " holds unregistered serial " << s;
        continue;
      }
      ++at[static_cast<std::size_t>(s)].containers;
      at[static_cast<std::size_t>(s)].last = name;
    }
  };
  const ItemContainers& c = g_ItemContainers;
  // Treasure and stock share the town index, so both arrays must cover the same towns.
  for (std::size_t t = 0; t < c.townItems.size(); ++t) {
    note(c.townItems[t].list, "town " + std::to_string(t));
    note(c.townStock[t][0], "stock " + std::to_string(t));
    note(c.townStock[t][1], "stock2 " + std::to_string(t));
  }
  for (std::size_t d = 0; d < c.floorItems.size(); ++d)
    for (std::size_t f = 0; f < c.floorItems[d].size(); ++f) {
      // The key check in CheckItemRegistry builds the same strings, such as "floor 3/1" or "loose
      // 3/1", and compares them with Where::last. Change the wording in both places together.
      note(c.floorItems[d][f].list, "floor " + std::to_string(d) + "/" + std::to_string(f));
      note(c.floorLooseItems[d][f], "loose " + std::to_string(d) + "/" + std::to_string(f));
    }
  for (std::size_t b = 0; b < c.levelBandItems.size(); ++b) note(c.levelBandItems[b], "band " + std::to_string(b));
  note(c.partyItems, "bag");
  note(c.storedItems, "storage");
  return at;
}

// Cells lie row after row: with width 5, x 2 and y 1 give index 7. A position outside the map
// answers -1 instead of reading past the cells; the dungeon and floor numbers are not checked, so
// callers must pass existing ones.
int DungeonCellType(int d, int f, int x, int y) {
  const FloorRecord& fl = g_ScenarioHeader.dungeons[static_cast<std::size_t>(d)].floors[static_cast<std::size_t>(f)];
  if (x < 0 || y < 0 || x >= fl.head.width || y >= fl.head.height) return -1;
  return fl.cells[static_cast<std::size_t>(x + y * fl.head.width)].type;
}

// Checks the world left by the last new game. An ASSERT in here leaves only this function, so the
// caller has to ask HasFailure itself before going on.
void CheckItemRegistry(const std::string& where) {
  SCOPED_TRACE(where);
  // Serials 0..n-1 in order, each in at most one container.
  ASSERT_EQ(ItemRegistryCount(), g_ItemRegistry.nextSerial);
  // The unary plus makes a temporary value, since the macro takes its arguments by reference and
  // would otherwise bind to the record's field. Serials equal to positions are also what lets
  // Holders index by serial.
  for (int i = 0; i < ItemRegistryCount(); ++i) ASSERT_EQ(+g_ItemRegistry.records[static_cast<std::size_t>(i)].serial, i);
  const std::vector<Where> at = Holders();
  // Zero is accepted: an instance may be registered without lying in a container.
  for (std::size_t s = 0; s < at.size(); ++s) EXPECT_LE(at[s].containers, 1) << "serial " << s;

  // Scroll states by placement.
  const ItemContainers& c = g_ItemContainers;
  // Only scrolls are compared; instances of other kinds in the same list are passed over.
  auto states = [](const CountedItemList& l, int state, const char* what) {
    for (std::int32_t s : l.serials)
      if (ItemSlotKind(s) == ItemKindScroll) {
        EXPECT_EQ(ItemState(s), state) << what << " serial " << s;
      }
  };
  for (std::size_t t = 0; t < c.townItems.size(); ++t) {
    states(c.townItems[t].list, ItemStateSealed, "town treasure");
    states(c.townStock[t][0], ItemStateReady, "stock");
    states(c.townStock[t][1], ItemStateReady, "stock 2");
  }
  for (const auto& d : c.floorLooseItems)
    for (const auto& f : d) states(f, ItemStateSealed, "loose");
  for (const auto& b : c.levelBandItems) states(b, ItemStateSealed, "band");
  states(c.partyItems, ItemStateReady, "bag");

  // Spots only where the lists hold something; town spots on hidden chests,
  // floor spots on the chest of a corridor start.
  const ScenarioHeader& h = g_ScenarioHeader;
  for (std::size_t t = 0; t < c.townItems.size(); ++t) {
    const SpotItemList& s = c.townItems[t];
    if (s.list.serials.empty()) {
      EXPECT_EQ(s.column, 0);
      EXPECT_EQ(s.row, 0);
      continue;
    }
    // A town list that holds anything must have a real spot, so unlike the floors below there is
    // no exception for 0/0.
    EXPECT_EQ(h.towns[t].cells[static_cast<std::size_t>(s.column + s.row * TownMapWidth)].type, TownCellChestHidden)
        << "town " << t;
  }
  for (std::size_t d = 0; d < c.floorItems.size(); ++d)
    for (std::size_t f = 0; f < c.floorItems[d].size(); ++f) {
      const SpotItemList& s = c.floorItems[d][f];
      if (s.list.serials.empty()) {
        EXPECT_EQ(s.column, 0);
        EXPECT_EQ(s.row, 0);
      }
      // A floor list may hold items and still have no spot, which 0/0 stands for; there is then no
      // cell to check.
      if (s.column == 0 && s.row == 0) continue;
      const int type = DungeonCellType(static_cast<int>(d), static_cast<int>(f), s.column, s.row);
      EXPECT_TRUE(type == CellChestExit || type == 96) << "dungeon " << d << " floor " << f << " type " << type;
    }
  // Bottom chests: no chest of a bottom floor's corridor start stays 80.
  for (int d = 0; d < h.dungeonCount; ++d) {
    const DungeonRecord& dg = h.dungeons[static_cast<std::size_t>(d)];
    // Dungeon 9 is checked on its entrance floor 0, the others on their last floor: four floors
    // give floor 3.
    const int f = d == 9 ? 0 : dg.floorCount - 1;
    const FloorRecordImage& fh = dg.floors[static_cast<std::size_t>(f)].head;
    // The exit's corridor start comes first; the passage's start is looked at only when the floor
    // has no exit in state 1.
    if (fh.exitState == 1) {
      EXPECT_NE(DungeonCellType(d, f, fh.exitStartX, fh.exitStartY), CellChestExit) << "dungeon " << d;
    } else if (fh.passageState == 2) {
      EXPECT_NE(DungeonCellType(d, f, fh.passageStartX, fh.passageStartY), CellChestExit) << "dungeon " << d;
    }
  }

  // Every lock keyed, names unique, each key's instance where its mark says.
  const KeyTable& k = g_KeyTable;
  std::set<int> names;
  for (int i = 0; i < k.lockCount; ++i) EXPECT_LT(k.locks[static_cast<std::size_t>(i)].keyId, k.keyCount);
  for (const KeyRecord& key : k.keys) {
    // Names can be unique only while there are enough of them; with more keys than KeyNameCount
    // some name must repeat.
    if (k.keyCount <= KeyNameCount) {
      EXPECT_TRUE(names.insert(key.nameIndex).second) << "key " << key.id;
    }
    EXPECT_EQ(key.placed, 1) << "key " << key.id;
    const std::int32_t serial = FindItemByKind(ItemKindKey, key.id);
    // Stops before NoItem could be used as an index into the tally below.
    ASSERT_NE(serial, NoItem);
    const std::string expected = (key.mark == KeyMarkTreasure ? "floor " : "loose ") + std::to_string(key.dungeon) +
                                 "/" + std::to_string(key.floor);
    // Stricter than the limit of one above: a key must lie in exactly one container, which also
    // makes the recorded name its only place.
    EXPECT_EQ(at[static_cast<std::size_t>(serial)].containers, 1) << "key " << key.id;
    EXPECT_EQ(at[static_cast<std::size_t>(serial)].last, expected) << "key " << key.id;
  }
  // The key of a door of the main world lies in the main world: the
  // standard edition never places the dungeons kept for the second world,
  // and the final dungeon's way down lies behind its entrance floor's door.
  for (int i = 0; i < k.lockCount; ++i) {
    const LockRecord& lock = k.locks[static_cast<std::size_t>(i)];
    // Locks inside the second world may have their key in either world. A key number out of range
    // has already been reported above and would read past the keys here.
    if (h.dungeons[lock.dungeon].secondWorld != 0 || lock.keyId >= k.keyCount) continue;
    const KeyRecord& key = k.keys[lock.keyId];
    EXPECT_EQ(h.dungeons[key.dungeon].secondWorld, 0)
        << "lock " << i << " in dungeon " << lock.dungeon << " floor " << lock.floor << ", key in dungeon "
        << key.dungeon;
  }
  // Outside a template the unused branch is still compiled, so everything named here must exist in
  // both editions.
  if constexpr (IsStandard) {
    // No chest of the deluxe builder's second pass over the corridor starts.
    for (int d = 0; d < h.dungeonCount; ++d) {
      const DungeonRecord& dg = h.dungeons[static_cast<std::size_t>(d)];
      for (int f = 0; f < dg.floorCount; ++f) {
        const FloorRecordImage& fh = dg.floors[static_cast<std::size_t>(f)].head;
        // Only floors that have both corridor starts matter here.
        if (fh.passageState != 2 || fh.exitState != 1) continue;
        EXPECT_NE(DungeonCellType(d, f, fh.exitStartX, fh.exitStartY), CellChestDoor) << "dungeon " << d << " floor " << f;
        EXPECT_NE(DungeonCellType(d, f, fh.passageStartX, fh.passageStartY), CellChestDoor) << "dungeon " << d << " floor " << f;
      }
    }
    // The story item of the first site flag set, and the two by their flags.
    auto instances = [](int kind, int row) {
      // Counts registered instances wherever they lie, even those in no container. Kind and row
      // are both needed to identify an item.
      int n = 0;
      for (const ItemInstance& r : g_ItemRegistry.records)
        if (r.kind == kind && r.tableNumber == row) ++n;
      return n;
    };
    struct SiteItem {
      int flag, kind, row;
    };
    // The order is the priority, not the flag number: with flags 53 and 50 both set, row 272 is
    // expected once and row 273 not at all.
    const SiteItem bySite[] = {{52, 5, 271}, {53, 5, 272}, {50, 5, 273}, {51, 5, 274},
                               {54, 6, 275}, {56, 6, 276}, {55, 6, 277}};
    bool chosen = false;
    for (const SiteItem& i : bySite) {
      // Reads chosen before the next line updates it, so only the first set flag expects an
      // instance.
      const bool expected = !chosen && TestScenarioFlag(i.flag);
      chosen = chosen || expected;
      EXPECT_EQ(instances(i.kind, i.row), expected ? 1 : 0) << "row " << i.row;
    }
    EXPECT_EQ(instances(6, 278), TestScenarioFlag(59) ? 1 : 0);
    // The size test guards the access to town 8 in scenarios with fewer towns.
    const bool fairy = h.towns.size() > 8 && h.towns[8].type == 5;
    // Independent of the list above: if flag 56 is the first one set there, rows 276 and 279 are
    // both expected, unless town 8 has type 5.
    EXPECT_EQ(instances(5, 279), (TestScenarioFlag(47) || TestScenarioFlag(56)) && !fairy ? 1 : 0);
  }
  EXPECT_FALSE(LastDungeonGenStats().exhausted);
  // No bounded loop gave up.
  EXPECT_EQ(KeyFallbackCount(), 0);
  EXPECT_EQ(DistributionFallbackCount(), 0);
  EXPECT_EQ(ItemFallbackCount(), 0);
}

using ItemSweep = SampleScenarioFixture;

TEST_F(ItemSweep, InstancesLieWhereTheirPlacementSays) {
  const int codes = SampleSweepCodes(12);
  int mostKeys = 0, moves = 0;
  for (int difficulty = 1; difficulty <= 3; ++difficulty)
    for (int i = 0; i < codes; ++i) {
      // Must be set before Make, which generates the world. Even codes run without the option and
      // odd ones with it, so one sweep covers both.
      g_ScenarioSlots[0].optionBits = i % 2 == 0 ? 0 : ScenarioOptionExplorationScrolls;
      Make(i, difficulty);
      CheckItemRegistry("code " + std::to_string(i) + " difficulty " + std::to_string(difficulty));
      // The key totals are only printed for information; no expectation depends on them.
      mostKeys = std::max(mostKeys, KeyCount());
      moves += KeyMoveCount();
      // Stops at the first broken scenario, so its messages are not buried under those of later
      // ones.
      if (HasFailure()) return;
    }
  std::printf("%d codes x 3 difficulties: most keys %d, keys moved by a later pass %d\n", codes, mostKeys, moves);
  g_ScenarioSlots[0].optionBits = 0;
}

TEST_F(ItemSweep, SameCodeGivesTheSameImages) {
  auto images = [] {
    // The images are returned as copies, so they survive the next Make, which rebuilds the global
    // state.
    return std::vector<std::vector<std::uint8_t>>{KeyTableImage(),   ItemRegistryImage(), TreasureListsImage(),
                                                  LooseListsImage(), TownStockImage(),    PartyItemsImage()};
  };
  Make(31, 2);
  const auto first = images();
  // A different scenario in between overwrites the state, so the last comparison cannot pass on
  // leftovers. It also shows that the images do depend on the code.
  Make(32, 2);
  EXPECT_NE(images(), first);
  Make(31, 2);
  EXPECT_EQ(images(), first);
}

TEST_F(ItemSweep, ExplorationScrollsGoToTheBagInsteadOfTheWorld) {
  for (int options : {0, ScenarioOptionExplorationScrolls}) {
    g_ScenarioSlots[0].optionBits = options;
    Make(5, 1);
    std::vector<int> bag;
    for (std::int32_t s : g_ItemContainers.partyItems.serials) bag.push_back(ItemTableNumber(s));
    int elsewhere = 0;
    for (int row : ExplorationScrollRows) {
      const std::int32_t s = FindItemByKind(ItemKindScroll, row);
      // Counts a scroll that exists but is not in the bag. A row without an instance is not
      // counted.
      if (s != NoItem && std::find(g_ItemContainers.partyItems.serials.begin(), g_ItemContainers.partyItems.serials.end(),
                                   s) == g_ItemContainers.partyItems.serials.end())
        ++elsewhere;
    }
    if (options != 0) {
      // Compared as a sequence, so the order in which the scrolls enter the bag matters too.
      EXPECT_EQ(bag, (std::vector<int>{219, 222, 223}));
      EXPECT_EQ(elsewhere, 0);
    } else {
      EXPECT_TRUE(bag.empty());
    }
  }
  // The slot is global and outlives this test, so the option is cleared for the tests after it.
  g_ScenarioSlots[0].optionBits = 0;
}

// With every data file missing the tables are zeroed: the new game still
// completes and the key and item steps find nothing to loop on.
using NoDataScenario = ScenarioFixture;

TEST_F(NoDataScenario, WholeNewGameCompletesOnZeroedTables) {
  for (int difficulty = 1; difficulty <= 3; ++difficulty) {
    // The first code byte follows the difficulty, so the three runs also differ in their code.
    g_GameHeader.scenarioCode[0] = static_cast<std::uint8_t>(difficulty);
    RollScenarioDice();
    ASSERT_EQ(StartNewGame(difficulty), 1);
    EXPECT_GT(KeyCount(), 0);
    EXPECT_EQ(ItemRegistryCount(), g_ItemRegistry.nextSerial);
    const std::vector<Where> at = Holders();
    for (std::size_t s = 0; s < at.size(); ++s) EXPECT_LE(at[s].containers, 1) << "serial " << s;
  }
}

}  // namespace

namespace {

// The key and item images (parts 08-14) and the draws of the key and item
// steps of a few scenarios on the sample set. Printed for a deliberate change
// of the generators or the sample data.
TEST_F(ItemSweep, SnapshotsOfAFewScenarios) {
  struct Snapshot {
    int code, difficulty;
    std::uint64_t hash;
    std::uint64_t draws;
  };
  // Each edition has its own values, so a deliberate change means renewing both sets, each from a
  // build of that edition.
  const Snapshot snapshots[] = {
#if defined(ORV_EDITION_DELUXE)
      {101, 1, 0x373ac82e1cb7927bull, 702},
      {202, 2, 0x2c7e8ab65ef6047dull, 822},
      {303, 3, 0xc9fce3f4a98299e9ull, 903},
#else
      {101, 1, 0x45d3f7660bc74cacull, 725},
      {202, 2, 0x03304697b1ddbaa4ull, 802},
      {303, 3, 0x7ec9667c2a510c9full, 933},
#endif
  };
  for (const Snapshot& s : snapshots) {
    Make(s.code, s.difficulty);
    std::uint64_t h = Fnv1aBasis;
    // Each image's hash starts from the result of the one before, so reordering this list changes
    // the final value even if every image is the same.
    for (const auto& image : {KeyTableImage(), ItemRegistryImage(), TreasureListsImage(), LooseListsImage(),
                              TownStockImage(), PartyItemsImage(), StoredItemsImage()})
      h = Fnv1a(image.data(), image.size(), h);
    std::uint64_t draws = 0;
    for (int step = 0; step < NewGameStepCount; ++step) {
      // Steps are found by name, so inserting another step does not disturb the sum. Renaming one
      // of these two drops its draws from the total.
      const std::string name = NewGameStepName(step);
      if (name == "PlaceKeys" || name == "DistributeItems") draws += NewGameStepDraws(step);
    }
    // Printed before the comparison and in the notation of the table above, so new values can be
    // copied from a failing run. The casts fit the printf format, whatever type std::uint64_t is
    // on the platform.
    std::printf("snapshot code %d d%d: 0x%016llxull, %llu\n", s.code, s.difficulty, static_cast<unsigned long long>(h),
                static_cast<unsigned long long>(draws));
    EXPECT_EQ(h, s.hash);
    // The draw count is compared separately: if only the hash differs, the steps drew as often as
    // before but left other results.
    EXPECT_EQ(draws, s.draws);
  }
}

}  // namespace
