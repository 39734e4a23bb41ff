// Every generated game can be finished: walked from every dungeon's entrance
// as a player walks (stairs, shafts, warps, pits, doors opened only with a
// key already won), every lock's key can be had before its door is passed,
// the final tower is climbed to its top floor, the adversary stands where
// the party reaches him without his key and the final chest lies behind the
// door he guards; a teleporter never sets the party down where it cannot
// walk on.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "battle/state/FighterValues.h"
#include "edition/Edition.h"
#include "field/life/MapPlace.h"
#include "support/SampleScenarioFixture.h"
#include "world/groups/EncounterRules.h"
#include "world/keys/KeyTable.h"
#include "world/maps/DungeonCellTypes.h"
#include "world/maps/DungeonCells.h"
#include "world/records/CharaPlaces.h"
#include "world/records/CharaRecord.h"
#include "world/records/OtherWorldBlock.h"
#include "world/records/ScenarioHeader.h"
#include "world/state/Encounters.h"
#include "world/tables/CharaTable.h"
#include "world/tables/CharaTemplate.h"
#include "world/tables/EncounterTable.h"

namespace {

constexpr int kHighestPartyLevel = 99;
constexpr int kDungeonClass = 8;  // the dungeons' groups; class 0 the rest of the time
constexpr int kAnyPlaceClass = 0;

struct Spot {
  int d, f, x, y;
};

std::string Where(const Spot& s) {
  std::ostringstream o;
  o << "dungeon " << s.d << " floor " << s.f << " " << s.x << "," << s.y;
  return o.str();
}

const DungeonRecord& Dungeon(int d) { return g_ScenarioHeader.dungeons[static_cast<std::size_t>(d)]; }
const FloorRecordImage& Head(int d, int f) { return Dungeon(d).floors[static_cast<std::size_t>(f)].head; }
int Floors(int d) { return static_cast<int>(Dungeon(d).floors.size()); }
bool On(int d, int f, int x, int y) { return x >= 0 && y >= 0 && x < Head(d, f).width && y < Head(d, f).height; }
bool IsStairsCell(int t) {
  return t == CellStairsBack || t == CellStairsOnward || t == CellStairsBoth || t == CellShaft;
}

// Where the field puts a party sent to floor f at (x, y): the cell, else the
// floor's stairs back, stairs onward, shaft, else its first walkway cell.
Spot Landing(int d, int f, int x, int y) {
  const FloorRecordImage& h = Head(d, f);
  for (const auto& c : {std::array{x, y}, std::array{h.backX, h.backY}, std::array{h.onwardX, h.onwardY},
                        std::array{h.shaftX, h.shaftY}})
    if (On(d, f, c[0], c[1])) return {d, f, c[0], c[1]};
  for (int j = 0; j < h.height; ++j)
    for (int i = 0; i < h.width; ++i)
      if (IsWalkwayCellType(CellTypeAt(d, f, i, j))) return {d, f, i, j};
  return {d, f, 0, 0};
}

// The party's walk over all dungeons at once, widened each time a key is won.
class FinishingWalk {
 public:
  explicit FinishingWalk(int difficulty) : difficulty_(difficulty) {
    const int n = g_ScenarioHeader.dungeonCount;
    seen_.resize(static_cast<std::size_t>(n));
    for (int d = 0; d < n; ++d)
      for (int f = 0; f < Floors(d); ++f)
        seen_[static_cast<std::size_t>(d)].emplace_back(static_cast<std::size_t>(Head(d, f).width * Head(d, f).height), 0);
    held_.assign(g_KeyTable.keys.size() + 1, false);
    waiting_.resize(g_KeyTable.keys.size() + 1);
  }

  // Walks from every dungeon's entrance and wins keys until nothing more can
  // be won; the faults found, one line each.
  std::vector<std::string> Run() {
    for (int d = 0; d < g_ScenarioHeader.dungeonCount; ++d) {
      if (Floors(d) == 0) continue;
      const int f = std::clamp(Dungeon(d).arrivalFloorCount - 1, 0, Floors(d) - 1);
      const FloorRecordImage& h = Head(d, f);
      Set(Dungeon(d).type == DungeonTypeTower ? Landing(d, f, h.onwardX, h.onwardY) : Landing(d, f, h.backX, h.backY));
    }
    for (bool won = true; won;) {
      Drain();
      won = false;
      for (std::size_t k = 0; k < g_KeyTable.keys.size(); ++k) {
        if (held_[k] || !CanWin(g_KeyTable.keys[k])) continue;
        held_[k] = won = true;
        for (const Spot& s : waiting_[k]) Step(s);
        waiting_[k].clear();
      }
    }
    std::vector<std::string> faults;
    LocksFaults(faults);
    FinalDungeonFaults(faults);
    StoryFaults(faults);
    return faults;
  }

 private:
  std::uint8_t& Seen(const Spot& s) {
    return seen_[static_cast<std::size_t>(s.d)][static_cast<std::size_t>(s.f)]
                [static_cast<std::size_t>(s.x + s.y * Head(s.d, s.f).width)];
  }
  bool Reached(const Spot& s) { return s.d >= 0 && On(s.d, s.f, s.x, s.y) && Seen(s) != 0; }
  bool FloorReached(int d, int f) { return floorsReached_.contains({d, f}); }
  void Mark(const Spot& s, std::uint8_t how) {
    Seen(s) |= how;
    floorsReached_.insert({s.d, s.f});
    const int t = CellTypeAt(s.d, s.f, s.x, s.y);
    if (t == CellChestExit || t == CellChest96) chestsReached_.insert({s.d, s.f});
  }

  static int DoorKey(int d, int f) {
    const int lock = Head(d, f).exitNumber;
    for (int i = 0; i < g_KeyTable.lockCount; ++i) {
      const LockRecord& l = g_KeyTable.locks[static_cast<std::size_t>(i)];
      if (l.inUse != 0 && l.lockId == lock) return l.keyId;
    }
    return NoKey;
  }
  static int KeyIndex(int id) {
    for (std::size_t k = 0; k < g_KeyTable.keys.size(); ++k)
      if (g_KeyTable.keys[k].id == id) return static_cast<int>(k);
    return static_cast<int>(g_KeyTable.keys.size());  // no such key: a door that never opens
  }

  // The party set down on a cell (by stairs, a warp, a fall): it stands
  // there, even on a warp or a pit, until it steps on.
  void Set(const Spot& s) {
    if (!On(s.d, s.f, s.x, s.y) || (Seen(s) & kSetDown) != 0) return;
    const int t = CellTypeAt(s.d, s.f, s.x, s.y);
    if (t == CellRock) return;
    Mark(s, kSetDown);
    queue_.push_back({s, true});
  }

  // The party steps onto a cell from a neighbour.
  void Step(const Spot& s) {
    if (!On(s.d, s.f, s.x, s.y) || (Seen(s) & kSteppedOn) != 0) return;
    const int t = CellTypeAt(s.d, s.f, s.x, s.y);
    // A teleporter sets the party down at random: no way a player can
    // count on.
    if (t == CellRock || t == CellTeleHidden || t == CellTeleFound) return;
    if (t == CellExitDoor) {
      const int k = KeyIndex(DoorKey(s.d, s.f));
      if (!held_[static_cast<std::size_t>(k)]) {
        waiting_[static_cast<std::size_t>(k)].push_back(s);
        return;
      }
    }
    Mark(s, kSteppedOn);
    queue_.push_back({s, false});
  }

  void Drain() {
    while (!queue_.empty()) {
      const auto [s, setDown] = queue_.front();
      queue_.pop_front();
      const int t = CellTypeAt(s.d, s.f, s.x, s.y);
      const int count = Floors(s.d);
      if (t == CellWarp && !setDown) {
        const WarpObject* w = WarpAt(s);
        if (w != nullptr) {
          if (w->targetDungeon >= 0 && w->targetDungeon < g_ScenarioHeader.dungeonCount && w->targetFloor >= 0 &&
              w->targetFloor < Floors(w->targetDungeon))
            Set(Landing(w->targetDungeon, w->targetFloor, w->targetX, w->targetY));
          continue;
        }
      }
      if ((t == CellPitHidden || t == CellPitFound) && !setDown && s.f + 1 < count) {
        int x = NoCoord, y = NoCoord;
        if (!MapPositionToFloor(s.d, s.f, s.x, s.y, s.f + 1, x, y)) x = y = NoCoord;
        Set(Landing(s.d, s.f + 1, x, y));
        continue;
      }
      for (int dir = 0; dir < 4; ++dir) Step({s.d, s.f, s.x + kDx[dir], s.y + kDy[dir]});
      if ((t == CellStairsBack || t == CellStairsBoth) && s.f > 0)
        Set(Landing(s.d, s.f - 1, Head(s.d, s.f - 1).onwardX, Head(s.d, s.f - 1).onwardY));
      if ((t == CellStairsOnward || t == CellStairsBoth) && s.f + 1 < count)
        Set(Landing(s.d, s.f + 1, Head(s.d, s.f + 1).backX, Head(s.d, s.f + 1).backY));
      if (t == CellShaft) {
        const int shaft = std::min(Dungeon(s.d).shaftFloorCount, count);
        if (s.f > 0) Set(Landing(s.d, s.f - 1, Head(s.d, s.f - 1).shaftX, Head(s.d, s.f - 1).shaftY));
        if (s.f + 1 < shaft) Set(Landing(s.d, s.f + 1, Head(s.d, s.f + 1).shaftX, Head(s.d, s.f + 1).shaftY));
      }
    }
  }

  static const WarpObject* WarpAt(const Spot& s) {
    for (const WarpObject& w : Dungeon(s.d).objects)
      if (w.kind != 0 && w.floor == s.f && w.x == s.x && w.y == s.y) return &w;
    return nullptr;
  }

  // The cell the adversary's group stands on, as the field places it.
  static Spot AdversarySpot() {
    const int d = g_ScenarioHeader.townCount - 1;
    const CharaRecord* r = GetCharaRecord(1);
    const FloorRecordImage& h = Head(d, 0);
    int x = r->placeValue1, y = r->placeValue2;
    bool byDoor = false;
    if (x >= 1 && y >= 1 && x <= h.width - 2 && y <= h.height - 2)
      for (int dir = 0; dir < 4; ++dir) byDoor = byDoor || CellTypeAt(d, 0, x + kDx[dir], y + kDy[dir]) == CellExitDoor;
    if (!byDoor && StairsPosition(ExitUp, d, 0, x, y) != 1) return {-1, 0, 0, 0};
    return {d, 0, x, y};
  }
  static Spot CharacterSpot(int id) {
    const CharaRecord* r = GetCharaRecord(id);
    if (r == nullptr || r->placeKind != CharaPlaceDungeon || r->placeIndex >= g_ScenarioHeader.dungeonCount ||
        r->floor >= Floors(r->placeIndex))
      return {-1, 0, 0, 0};
    return {r->placeIndex, r->floor, r->placeValue1, r->placeValue2};
  }

  // Whether battles that give keys are met on every encounter level that a
  // party of any level meets in dungeon d; else the first level without.
  int LevelWithoutKeyBattles(int d) {
    const EncounterTableRef& table = HasSecondWorld && Dungeon(d).secondWorld != 0 ? SecondEncounterTable : MainEncounterTable;
    const int usable = EncounterColumnsRead(difficulty_);
    const auto givesKeys = [&](int group, int level) {
      const EncounterRow* row = GetEncounterRow(&table, EncounterRowIndex(group, level));
      if (row == nullptr) return false;
      for (int c = 0; c < usable; ++c) {
        const EncounterColumn& col = row->Columns[c];
        const CharaTemplate* t = GetCharaTemplate(col.Template);
        if (t == nullptr || t->SpecialFlag != 1) continue;
        // Kind 3 is met only while an event has not happened: no promise.
        // A kind that always withdraws, or turns into another, takes the
        // mark away before it falls.
        const int flagWord = t->AbilityBits | t->Reserved32 << 8;
        if ((col.Kind == 1 || col.Kind == 2) && (flagWord & FlagAlwaysWithdraws) == 0 &&
            t->AbilityByte != TransformAbility)
          return true;
      }
      return false;
    };
    for (int partyLevel = 1; partyLevel <= kHighestPartyLevel; ++partyLevel) {
      int leader = partyLevel, danger = 0;
      DungeonEncounterBasis(d, leader, danger);
      const EncounterLevelChoices c = EncounterLevelChoicesFor(leader, danger, difficulty_);
      for (int i = 0; i < c.count; ++i)
        if (!givesKeys(kDungeonClass, c.levels[i]) && !givesKeys(kAnyPlaceClass, c.levels[i])) return c.levels[i];
    }
    return 0;
  }

  // How the key is won, and why not when it cannot be (empty: it can).
  std::string WhyNot(const KeyRecord& k) {
    if (k.placed == 0) return "it is nowhere";
    const int d = k.dungeon, f = k.floor;
    if (d >= g_ScenarioHeader.dungeonCount || f >= Floors(d)) return "it lies on no floor";
    if (k.mark == KeyMarkTreasure) return chestsReached_.contains({d, f}) ? "" : "its chest is not reached";
    if (k.mark == KeyMarkLooseFinalFloor0) {
      const Spot s = AdversarySpot();
      return s.d >= 0 && Reached(s) ? "" : "the adversary is not reached";
    }
    if (k.mark == KeyMarkLooseTargetFloor) {
      const Spot s = CharacterSpot(34);
      return s.d >= 0 && Reached(s) ? "" : "character 34 is not reached";
    }
    if (!FloorReached(d, f)) return "its floor is not reached";
    if (IsEncounterFreeFloorOf(d, f)) return "it lies loose on a floor without battles";
    auto& cached = levelWithout_[d];
    if (cached == 0 && !levelChecked_.contains(d)) {
      cached = LevelWithoutKeyBattles(d);
      levelChecked_.insert(d);
    }
    if (cached != 0) return "it lies loose and no battle at encounter level " + std::to_string(cached) + " gives keys";
    return {};
  }
  bool CanWin(const KeyRecord& k) { return WhyNot(k).empty(); }

  void LocksFaults(std::vector<std::string>& faults) {
    for (int i = 0; i < g_KeyTable.lockCount; ++i) {
      const LockRecord& l = g_KeyTable.locks[static_cast<std::size_t>(i)];
      if (l.inUse == 0) continue;
      const int k = KeyIndex(l.keyId);
      if (held_[static_cast<std::size_t>(k)]) continue;
      std::ostringstream o;
      o << "lock " << l.lockId << " (dungeon " << l.dungeon << " floor " << l.floor << "): ";
      if (k == static_cast<int>(g_KeyTable.keys.size())) {
        o << "no key";
      } else {
        const KeyRecord& key = g_KeyTable.keys[static_cast<std::size_t>(k)];
        o << "key " << key.id << " (mark " << int{key.mark} << " on dungeon " << key.dungeon << " floor " << key.floor
          << ") cannot be had: " << WhyNot(key);
      }
      faults.push_back(o.str());
    }
  }

  // Floor 0 of the final dungeon, walked from its stairs with its door shut.
  std::vector<std::uint8_t> TopFloorBeforeTheDoor() {
    const int d = g_ScenarioHeader.townCount - 1;
    const FloorRecordImage& h = Head(d, 0);
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(h.width * h.height), 0);
    std::vector<Spot> stack;
    const Spot start = Landing(d, 0, h.onwardX, h.onwardY);
    stack.push_back(start);
    seen[static_cast<std::size_t>(start.x + start.y * h.width)] = 1;
    while (!stack.empty()) {
      const Spot s = stack.back();
      stack.pop_back();
      for (int dir = 0; dir < 4; ++dir) {
        const int x = s.x + kDx[dir], y = s.y + kDy[dir];
        const int t = CellTypeAt(d, 0, x, y);
        if (t < 0 || t == CellRock || t == CellExitDoor || seen[static_cast<std::size_t>(x + y * h.width)] != 0) continue;
        seen[static_cast<std::size_t>(x + y * h.width)] = 1;
        stack.push_back({d, 0, x, y});
      }
    }
    return seen;
  }

  void FinalDungeonFaults(std::vector<std::string>& faults) {
    const int d = g_ScenarioHeader.townCount - 1;
    for (int f = Floors(d) - 1; f >= 0; --f)
      if (!FloorReached(d, f)) faults.push_back("final dungeon floor " + std::to_string(f) + " is not reached");
    const FloorRecordImage& h = Head(d, 0);
    const Spot chest{d, 0, h.exitStartX, h.exitStartY};
    const Spot adversary = AdversarySpot();
    if (!Reached(chest)) faults.push_back("the final chest at " + Where(chest) + " is not reached");
    if (adversary.d < 0) {
      faults.push_back("the adversary has no cell");
      return;
    }
    const std::vector<std::uint8_t> before = TopFloorBeforeTheDoor();
    if (before[static_cast<std::size_t>(adversary.x + adversary.y * h.width)] == 0)
      faults.push_back("the adversary at " + Where(adversary) + " cannot be reached from the stairs");
    if (On(d, 0, chest.x, chest.y) && before[static_cast<std::size_t>(chest.x + chest.y * h.width)] != 0)
      faults.push_back("the final chest at " + Where(chest) + " lies before the door");
  }

  void StoryFaults(std::vector<std::string>& faults) {
    for (int id = 2; id < EditionCharaCount(); ++id) {
      const CharaRecord* r = GetCharaRecord(id);
      const bool captive = r != nullptr && r->state == CharaCaptive && r->subState == CharaCaptive;
      if (!captive && !(HasSecondWorld && id == 34)) continue;
      const Spot s = CharacterSpot(id);
      if (s.d >= 0 && !Reached(s)) faults.push_back("character " + std::to_string(id) + " at " + Where(s) + " is not reached");
    }
    if constexpr (HasSecondWorld) {
      const int d = g_OtherWorldBlock.farDungeon, f = g_OtherWorldBlock.farDungeonFloor;
      if (f != 0 && d >= 0 && d < g_ScenarioHeader.dungeonCount && f < Floors(d)) {
        const Spot goal{d, f, Head(d, f).exitStartX, Head(d, f).exitStartY};
        if (!Reached(goal)) faults.push_back("the other world's goal at " + Where(goal) + " is not reached");
      }
    }
  }

  static constexpr int kDx[4] = {0, 0, -1, 1};
  static constexpr int kDy[4] = {-1, 1, 0, 0};
  static constexpr std::uint8_t kSteppedOn = 1, kSetDown = 2;
  struct Visit {
    Spot spot;
    bool setDown;
  };

  int difficulty_;
  std::vector<std::vector<std::vector<std::uint8_t>>> seen_;
  std::vector<bool> held_;                  // by key index; the last stands for a missing key
  std::vector<std::vector<Spot>> waiting_;  // doors met, by the index of their key
  std::deque<Visit> queue_;
  std::set<std::pair<int, int>> floorsReached_, chestsReached_;  // (dungeon, floor)
  std::map<int, int> levelWithout_;
  std::set<int> levelChecked_;
};

// Marks every cell joined to the stacked ones without passing rock or a
// locked door.
void Spread(int d, int f, std::vector<std::uint8_t>& seen, std::vector<int>& stack) {
  const int w = Head(d, f).width;
  static constexpr int kDx[4] = {0, 0, -1, 1}, kDy[4] = {-1, 1, 0, 0};
  while (!stack.empty()) {
    const int at = stack.back();
    stack.pop_back();
    for (int dir = 0; dir < 4; ++dir) {
      const int x = at % w + kDx[dir], y = at / w + kDy[dir];
      const int t = CellTypeAt(d, f, x, y);
      if (t < 0 || t == CellRock || t == CellExitDoor || seen[static_cast<std::size_t>(x + y * w)] != 0) continue;
      seen[static_cast<std::size_t>(x + y * w)] = 1;
      stack.push_back(x + y * w);
    }
  }
}

// Every cell a teleporter may set the party down on (floor, not behind the
// floor's locked door) joins, without that door, the floor's stairs, its
// shaft or a warp: the party walks on from wherever it lands.
std::vector<std::string> TeleportLandingFaults() {
  std::vector<std::string> faults;
  for (int d = 0; d < g_ScenarioHeader.dungeonCount; ++d) {
    bool teleports = false;
    for (int f = 0; f < Floors(d) && !teleports; ++f)
      teleports = CountFloorCells(d, f, CellTeleHidden) + CountFloorCells(d, f, CellTeleFound) > 0;
    if (!teleports) continue;
    for (int f = 0; f < Floors(d); ++f) {
      const FloorRecordImage& h = Head(d, f);
      std::vector<std::uint8_t> seen(static_cast<std::size_t>(h.width * h.height), 0);
      std::vector<int> stack;
      for (int i = 0; i < h.width * h.height; ++i) {
        const int t = CellTypeAt(d, f, i % h.width, i / h.width);
        if (IsStairsCell(t) || t == CellWarp) {
          seen[static_cast<std::size_t>(i)] = 1;
          stack.push_back(i);
        }
      }
      Spread(d, f, seen, stack);
      // What is left are the parts behind the door, and pockets. One floor
      // cell of each part answers for the part: the corridor's fill and
      // this walk part ways only at a closed passage, which a part behind
      // the door does not hold.
      for (int i = 0; i < h.width * h.height; ++i) {
        const int x = i % h.width, y = i / h.width;
        if (seen[static_cast<std::size_t>(i)] != 0 || CellTypeAt(d, f, x, y) != CellFloor) continue;
        const bool behind = ReachableFromStairs(ExitUp, d, f, x, y) == 1;
        if (!behind) faults.push_back("a teleporter may land in a pocket at " + Where({d, f, x, y}));
        stack.push_back(i);
        seen[static_cast<std::size_t>(i)] = 1;
        Spread(d, f, seen, stack);
      }
    }
  }
  return faults;
}

// How many codes the check makes per difficulty (ORV_SWEEP_CODES changes
// it): a thousand, so that a fault of a few games in a thousand shows; a
// sanitizer build makes a few, since the Release build's run covers the rest.
int FinishingSweepCodes() {
#if defined(__SANITIZE_ADDRESS__)
  return SampleSweepCodes(8);
#else
  return SampleSweepCodes(1000);
#endif
}

using FinishableGames = SampleScenarioFixture;

TEST_F(FinishableGames, EveryGameCanBeFinished) {
  const int codes = FinishingSweepCodes();
  for (int difficulty = 1; difficulty <= 3; ++difficulty) {
    int unfinishable = 0;
    std::string first;
    for (int i = 0; i < codes; ++i) {
      Make(i, difficulty);
      std::vector<std::string> faults = FinishingWalk(difficulty).Run();
      for (std::string& f : TeleportLandingFaults()) faults.push_back(std::move(f));
      if (faults.empty()) continue;
      ++unfinishable;
      if (first.empty()) {
        std::ostringstream o;
        o << "code " << static_cast<int>(g_GameHeader.scenarioCode[0]);
        for (int k = 1; k < 5; ++k) o << "," << static_cast<int>(g_GameHeader.scenarioCode[k]);
        first = o.str() + ":\n";
        for (const std::string& f : faults) first += "  " + f + "\n";
      }
      if (std::getenv("ORV_PRINT_FAULTS") != nullptr) {
        std::printf("difficulty %d code #%d:", difficulty, i);
        for (const std::string& f : faults) std::printf(" [%s]", f.c_str());
        std::printf("\n");
      }
    }
    EXPECT_EQ(unfinishable, 0) << "difficulty " << difficulty << ", " << codes << " codes; the first:\n" << first;
  }
}

}  // namespace
