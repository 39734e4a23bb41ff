// Placing the roster: the hero, the adversary in the final dungeon, the fixed
// companion on the far floor, the royal family (hidden place, alias towns,
// captives' dungeons) and the home towns of the cast and the species
// companions.

#include "world/common/GameRandom.h"
#include "world/gen/ScenarioServices.h"
#include "world/gen/roster/RosterInternal.h"
#include "world/maps/DungeonCells.h"
#include "world/records/OtherWorldBlock.h"
#include "world/records/ScenarioHeader.h"
#include "world/gen/roster/RosterCompanions.h"

namespace roster {

namespace {

// Captives are never drawn into a dungeon with a lower index.
inline constexpr int kFirstMainDungeon = 5;
// Keeps the princesses out of towns 0 and 1.
inline constexpr int kFirstAliasTownOfPrincess = 2;
inline constexpr std::int32_t kUnknownCell = 0xffff;

// Checks the index against both the header's count and the real vector size. The helpers below
// turn null into "no floor" or "zero floors", so callers need no range checks of their own.
const DungeonRecord* DungeonAt(int m) {
  const ScenarioHeader& s = g_ScenarioHeader;
  if (m < 0 || m >= s.dungeonCount || m >= static_cast<int>(s.dungeons.size())) return nullptr;
  return &s.dungeons[static_cast<std::size_t>(m)];
}

const FloorRecordImage* FloorAt(int m, int f) {
  const DungeonRecord* d = DungeonAt(m);
  if (d == nullptr || f < 0 || f >= static_cast<int>(d->floors.size())) return nullptr;
  return &d->floors[static_cast<std::size_t>(f)].head;
}

// An index outside the list gives -1, which AliasTownFits then refuses as not being a town.
int TownType(int t) {
  const ScenarioHeader& s = g_ScenarioHeader;
  if (t < 0 || t >= static_cast<int>(s.towns.size())) return -1;
  return s.towns[static_cast<std::size_t>(t)].type;
}

// Both fate fields must agree; a record with only one of them set is not treated as an alias
// member.
bool IsAliasMember(int id) { return FateIs(id, CharaAlias, CharaAlias); }
bool IsCaptiveMember(int id) { return FateIs(id, CharaCaptive, CharaCaptive); }

void PlaceHero() {
  CharaRecord& c = Rec(RosterHero);
  c.placeKind = 255;
  c.placeIndex = 255;
  c.floor = 255;
  c.placeValue1 = 0;
  c.placeValue2 = 0;
}

void PlaceAdversary() {
  CharaRecord& c = Rec(RosterAdversary);
  // The final dungeon's index is taken from the town count: with 12 towns it is dungeon 11.
  const int m = ScenarioTownCount() - 1;
  c.placeKind = CharaPlaceDungeon;
  c.placeIndex = static_cast<std::uint8_t>(m);
  c.floor = 0;
  int x = 0, y = 0;
  // Without an up exit the two place values stay as they were.
  if (StairsPosition(ExitUp, m, 0, x, y) == 1) {
    c.placeValue1 = x;
    c.placeValue2 = y;
  }
}

// Tries three sources for the cell in turn: the up stairs, a random floor cell, then the first
// floor cell in reading order. If all fail the companion stands at 0, 0.
void PlaceFixedCompanion() {
  CharaRecord& c = Rec(RosterFixedCompanion);
  const int m = g_OtherWorldBlock.farDungeon, f = g_OtherWorldBlock.farDungeonFloor;
  c.placeKind = CharaPlaceDungeon;
  c.placeIndex = static_cast<std::uint8_t>(m);
  c.floor = static_cast<std::uint8_t>(f);
  int x = 0, y = 0;
  if (StairsPosition(ExitUp, m, f, x, y) != 1) {
    x = y = 0;
    const FloorRecordImage* h = FloorAt(m, f);
    const int w = h != nullptr ? h->width : 0;
    bool found = false;
    // A missing floor has width 0, which skips the loop and avoids a modulo by zero.
    for (long misses = 0; w > 0 && !found;) {
      x = Random() % w;
      y = Random() % w;  // the row too is drawn modulo the width
      if (CellTypeAt(m, f, x, y) == CellFloor) {
        found = true;
        break;
      }
      ++misses;
      // The exact count is made once. If floor cells exist, drawing goes on until one is hit or
      // the hard bound is reached.
      if ((misses == SearchCheckAfter && CountFloorCells(m, f, CellFloor) == 0) || misses >= SearchHardBound) break;
    }
    if (!found) {
      // No floor cell to draw: the first floor cell of the floor, else 0, 0.
      ++g_fallbacks.companionFirstCell;
      x = y = 0;
      if (h != nullptr)
        for (int i = 0; i < h->width * h->height; ++i)
          if (CellTypeAt(m, f, i % h->width, i / h->width) == CellFloor) {
            // Splits the running index into column and row: with width 40, index 85 is x 5, y 2.
            x = i % h->width;
            y = i / h->width;
            break;
          }
    }
  }
  c.placeValue1 = x;
  c.placeValue2 = y;
  // The block repeats the record's cell, so both must be written together.
  g_OtherWorldBlock.companionX = x;
  g_OtherWorldBlock.companionY = y;
}

// --- Alias towns -----------------------------------------------------------------------

// Rules of a search that may be dropped one by one: level 0 all of them,
// 1 without "not taken by an earlier member", 2 without the type (town) or
// chest (dungeon) rule.
bool AliasTownFits(int id, int t, int level) {
  if (level < 2 && TownType(t) != TownTypeTown) return false;
  // Looks only at lower ids, because members are placed in rising order and a later one has no
  // final town yet.
  if (level < 1)
    for (int e = RosterKing; e < id; ++e)
      if (IsAliasMember(e) && Rec(e).placeIndex == t) return false;
  return true;
}

// Draws towns until one fits, dropping rules only once a full scan shows that the current level
// has no candidate.
void PlaceAliasMember(int id) {
  const int towns = ScenarioTownCount();
  const bool princess = id == RosterFirstPrincess || id == RosterSecondPrincess;
  const int low = princess ? kFirstAliasTownOfPrincess : 0;
  auto anyFits = [&](int level) {
    for (int t = low; t < towns; ++t)
      if (AliasTownFits(id, t, level)) return true;
    return false;
  };
  int t = 0;
  // Also keeps the princess's modulo by towns - 2 from being zero or negative.
  if (towns - low <= 0) {
    ++g_fallbacks.aliasTownRelaxed;  // no town to draw from: town 0
  } else {
    int level = 0;
    long misses = 0;
    bool relaxed = false;
    for (;;) {
      // A princess throws this draw away and uses a second one, so each of her tries costs two
      // draws. With 10 towns the second gives 2 to 9.
      t = Random() % towns;
      if (princess) t = Random() % (towns - 2) + 2;
      if (AliasTownFits(id, t, level)) break;
      ++misses;
      if (misses >= SearchHardBound) {
        relaxed = true;
        t = 0;
        break;
      }
      if (misses == SearchCheckAfter && !anyFits(level)) {
        // Level 2 fits every town of the range, so the loop ends.
        relaxed = true;
        while (level < 2 && !anyFits(level)) ++level;
        // Restarts the count for the relaxed level, which the scan has just shown to have a
        // fitting town.
        misses = 0;
      }
    }
    // Counted once per member, however many rules were dropped.
    if (relaxed) ++g_fallbacks.aliasTownRelaxed;
  }
  CharaRecord& c = Rec(id);
  c.placeKind = CharaPlaceTown;
  c.placeIndex = static_cast<std::uint8_t>(t);
  c.floor = 255;
}

// --- Captives' dungeons --------------------------------------------------------------------

bool CaptiveDungeonFits(int id, int m, int f, int level) {
  const FloorRecordImage* h = FloorAt(m, f);
  // This rule holds at every level. A captive search can therefore fail even at level 2, which an
  // alias search with towns to draw from cannot.
  if (h == nullptr || h->exitState != 1) return false;
  if (level < 2) {
    // The exit's start cell must be one of the two chest cells.
    const int t = CellTypeAt(m, f, h->exitStartX, h->exitStartY);
    if (t != CellChestExit && t != CellChest96) return false;
  }
  if (level < 1)
    for (int e = RosterKing; e < id; ++e)
      if (IsCaptiveMember(e) && Rec(e).placeIndex == m) return false;
  return true;
}

bool IsSecondWorldDungeon(int m) {
  // A dungeon that does not exist counts as not being in the second world; it has no floors, so
  // CaptiveDungeonFits refuses it.
  const DungeonRecord* d = DungeonAt(m);
  return d != nullptr && d->secondWorld == 1;
}

int FloorCountOf(int m) {
  const DungeonRecord* d = DungeonAt(m);
  return d != nullptr ? static_cast<int>(d->floors.size()) : 0;
}

void PlaceCaptiveMember(int id) {
  const int towns = ScenarioTownCount();
  const bool princess = id == RosterFirstPrincess || id == RosterSecondPrincess;
  const int last = towns - 1;
  // Scans just what the draws below can reach: the floors of the main dungeons and, for a
  // princess, the first floor of the final dungeon.
  auto anyFits = [&](int level) {
    for (int m = kFirstMainDungeon; m < towns; ++m) {
      if (IsSecondWorldDungeon(m)) continue;
      for (int f = 0; f < FloorCountOf(m); ++f)
        if (CaptiveDungeonFits(id, m, f, level)) return true;
    }
    return princess && CaptiveDungeonFits(id, last, 0, level);
  };
  bool mainDungeonExists = false;
  // Without a single main dungeon the inner redraw loop would never end, so the search is skipped
  // altogether.
  for (int m = kFirstMainDungeon; m < towns; ++m) mainDungeonExists = mainDungeonExists || !IsSecondWorldDungeon(m);
  int m = last, f = 0;
  bool placed = false;
  int level = 0;
  if (mainDungeonExists) {
    long misses = 0;
    for (;;) {
      do {
        // With 12 towns this gives dungeons 5 to 11.
        m = Random() % (towns - kFirstMainDungeon) + kFirstMainDungeon;
      } while (IsSecondWorldDungeon(m));
      const int floors = FloorCountOf(m);
      f = floors > 0 ? Random() % floors : 0;
      // In 30 of 100 tries a princess goes to the final dungeon's first floor instead of the drawn
      // one. Other members do not spend this draw.
      if (princess && Chance(30)) {
        m = last;
        f = 0;
      }
      if (CaptiveDungeonFits(id, m, f, level)) {
        placed = true;
        break;
      }
      ++misses;
      if (misses >= SearchHardBound) break;
      if (misses == SearchCheckAfter && !anyFits(level)) {
        while (level < 3 && !anyFits(level)) ++level;
        // Level 3 has no rules of its own; it means that nothing fitted at level 2 either.
        if (level == 3) break;
        misses = 0;
      }
    }
  }
  // Nothing fits under any rule: the final dungeon's first floor.
  if (level != 0 || !placed) ++g_fallbacks.captiveDungeonRelaxed;
  if (!placed) {
    m = last;
    f = 0;
  }
  CharaRecord& c = Rec(id);
  const FloorRecordImage* h = FloorAt(m, f);
  c.placeKind = CharaPlaceDungeon;
  c.placeIndex = static_cast<std::uint8_t>(m);
  c.floor = static_cast<std::uint8_t>(f);
  // The captive is put on the cell that the chest rule looked at.
  c.placeValue1 = h != nullptr ? h->exitStartX : kUnknownCell;
  c.placeValue2 = h != nullptr ? h->exitStartY : kUnknownCell;
}

void PlaceRoyalFamily() {
  for (int id = RosterKing; id <= RosterSecondQueen; ++id) {
    CharaRecord& c = Rec(id);
    // Members with another state keep their place fields here; aliases and captives get theirs in
    // the loops below.
    if (c.state != CharaPresent) continue;
    c.placeKind = CharaPlaceHidden;
    c.placeIndex = 0;
    c.floor = 255;
  }
  // Rising order matters, because the "not taken" rule compares only with lower ids.
  for (int id = RosterKing; id <= RosterSecondQueen; ++id)
    if (IsAliasMember(id)) PlaceAliasMember(id);
  for (int id = RosterKing; id <= RosterSecondQueen; ++id) {
    if (!IsCaptiveMember(id)) continue;
    // The king has the lowest id of the loop, so his place is already final when it is copied.
    if (id == RosterQueen && IsCaptiveMember(RosterKing)) {
      // The queen shares the king's prison.
      const CharaRecord& k = Rec(RosterKing);
      CharaRecord& q = Rec(RosterQueen);
      q.placeKind = k.placeKind;
      q.placeIndex = k.placeIndex;
      q.floor = k.floor;
      q.placeValue1 = k.placeValue1;
      q.placeValue2 = k.placeValue2;
      continue;
    }
    if ((id == RosterFirstPrincess || id == RosterSecondPrincess) && IsCaptiveMember(RosterQueen)) {
      CharaRecord& q = Rec(RosterQueen);
      q.placeKind = CharaPlaceDungeon;
      q.placeIndex = 255;
      q.floor = 255;
      q.placeValue1 = kUnknownCell;
      q.placeValue2 = kUnknownCell;
    }
    PlaceCaptiveMember(id);
  }
}

// --- Home towns ---------------------------------------------------------------------------

// Puts up to two of the records of place kind 3 into town 0, drawing
// record = rand() % count + first; then every one still without a town
// gets a home town.
void PlaceIntoTownZero(int first, int count, int countFrom, int countTo, int assignTo) {
  // People are counted over countFrom to countTo, but drawn only from count records starting at
  // first. The cast call counts the imported companions too, so n can exceed what the draw can
  // supply.
  int n = 0;
  for (int id = countFrom; id <= countTo; ++id)
    if (Rec(id).placeKind == CharaPlaceTown) ++n;
  if (n > 2) n = 2;
  auto anyDrawable = [&] {
    for (int id = first; id < first + count; ++id)
      if (Rec(id).placeKind == CharaPlaceTown) return true;
    return false;
  };
  long misses = 0;
  while (n > 0) {
    const int k = Random() % count + first;
    // A record already put in town 0 can be drawn again and still uses up one of the two turns, so
    // a single record may be all that lands there.
    if (Rec(k).placeKind == CharaPlaceTown) {
      Rec(k).placeIndex = 0;
      --n;
      continue;
    }
    ++misses;
    if ((misses == SearchCheckAfter && !anyDrawable()) || misses >= SearchHardBound) {
      ++g_fallbacks.castTownsStopped;
      break;
    }
  }
  for (int id = first; id <= assignTo; ++id) {
    if (id >= CharaCount) break;
    // Index 255 marks a town not yet chosen; those put into town 0 above are left alone.
    if (Rec(id).placeKind == CharaPlaceTown && Rec(id).placeIndex == 255) AssignHomeTown(id);
  }
}

void PlaceCastTowns() {
  PlaceIntoTownZero(RosterFirstCast, RosterLastCast - RosterFirstCast + 1, RosterFirstCast,
                    RosterFirstImported + RosterImportedSlots - 1, 31);
}

void PlaceSpeciesTowns() { PlaceIntoTownZero(RosterFirstSpecies, 2, RosterFirstSpecies, RosterFirstSpecies + 1, RosterFirstSpecies + 1); }

}  // namespace

// Needs the records MakeRosterCharacters filled in: the family's fates and the place kinds of the
// cast and companions.
void PlaceRosterCharacters() {
  PlaceHero();
  PlaceAdversary();
  if constexpr (RosterHasCompanions) PlaceFixedCompanion();
  PlaceRoyalFamily();
  PlaceCastTowns();
  if constexpr (RosterHasCompanions) PlaceSpeciesTowns();
}

}  // namespace roster
