#include "event/slots/EventSetUp.h"

#include <array>
#include <cstring>
#include <vector>

#include "event/slots/EventSlot.h"
#include "world/common/GameRandom.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/state/Unit.h"
#include "world/tables/EventTable.h"
#include "world/tables/GameTables.h"

namespace {

constexpr int RegionTypeCount = 10;

constexpr std::array<const char*, 14> EntryNamesByKind = {
    "----",   "----",       "店主",   "店主の娘",   "店主の息子", "医師",       "神官",
    "占い師", "小妖精の女王", "酒場の客", "ウェイトレス", "ファルコン", "----", "----",
};

const WorldRecord& MainWorld() { return CurrentWorldIndex == 0 ? g_World : g_WorldSlots[0]; }

int BlockLevel(const RegionBlock& b) { return b.danger / 2 + 1; }

bool LevelExists(int level) {
  for (const RegionBlock& b : MainWorld().blocks)
    if (BlockLevel(b) == level) return true;
  return false;
}

int PageCountOf(const EventRecord* record) {
  return record->Head.PageCount < EventPageCount ? record->Head.PageCount : EventPageCount;
}

void CopyName(char* out, const char* name) {
  std::strncpy(out, name, EntryNameSize - 1);
  out[EntryNameSize - 1] = '\0';
}

bool EndsEntries(int kind) { return kind == EntryEnd || kind == EntryEndAlt; }

}  // namespace

const char* FixedEntryName(int kind) {
  return kind >= 0 && kind < static_cast<int>(EntryNamesByKind.size()) ? EntryNamesByKind[kind] : nullptr;
}

bool IsDrawnLevelCode(int code) { return code == LevelCodeRandom || (code >= LevelCodeLow && code <= LevelCodeHigh); }

int NearestLevel(int level) {
  if (MainWorld().blocks.empty() || LevelExists(level)) return level;
  if (LevelExists(level - 1)) return level - 1;
  if (LevelExists(level + 1)) return level + 1;
  for (int l = level - 2; l >= 1; --l)
    if (LevelExists(l)) return l;
  for (int l = level + 2; l <= PlaceLevelMax * 2; ++l)
    if (LevelExists(l)) return l;
  return level;
}

int SetUpPageLevel(int slot, int page) {
  const EventRecord* record = g_EventSlotRecords[slot];
  if (record == nullptr || page < 1 || page > EventPageCount) return 0;
  const int code = record->Pages[page - 1].Head.LevelCode;
  if (code >= 1 && code <= PlaceLevelMax) return code;
  if (IsDrawnLevelCode(code)) return SlotAt(slot).PageLevelDrawn[page - 1];
  return 0;
}

void SetUpEvent(int slot) {
  const EventRecord* record = g_EventSlotRecords[slot];
  if (record == nullptr) return;
  EventSlot& s = SlotAt(slot);
  const int pages = PageCountOf(record);

  // 1. Levels drawn for the pages that ask for one.
  for (int p = 0; p < pages; ++p) {
    int level = 0;
    switch (record->Pages[p].Head.LevelCode) {
      case LevelCodeRandom: level = Random() % 10 + 1; break;
      case LevelCodeLow: level = Random() % 3 + 1; break;
      case LevelCodeMiddle: level = Random() % 3 + 4; break;
      case LevelCodeHigh: level = Random() % 3 + 7; break;
      default: continue;
    }
    s.PageLevelDrawn[p] = NearestLevel(level);
  }

  // 2. A main-world dungeon of the level for each dungeon page.
  for (int p = 0; p < pages; ++p) {
    if (record->Pages[p].Head.PlaceKind != PlaceDungeon) continue;
    const int level = SetUpPageLevel(slot, p + 1);
    std::vector<int> fits;
    for (std::size_t d = 0; d < g_ScenarioHeader.dungeons.size(); ++d) {
      const DungeonRecord& dungeon = g_ScenarioHeader.dungeons[d];
      if (dungeon.id != 0 && dungeon.secondWorld == 0 && dungeon.level + 1 == level) fits.push_back(static_cast<int>(d));
    }
    if (!fits.empty()) s.PageDungeon[p] = fits[static_cast<std::size_t>(Random()) % fits.size()];
  }

  // 3. For each world page a block of the level, of the level's most
  //    frequent region type.
  const WorldRecord& world = MainWorld();
  for (int p = 0; p < pages; ++p) {
    if (record->Pages[p].Head.PlaceKind != PlaceWorld) continue;
    const int level = SetUpPageLevel(slot, p + 1);
    std::array<int, RegionTypeCount> counts{};
    for (const RegionBlock& b : world.blocks)
      if (BlockLevel(b) == level && b.kind >= 0 && b.kind < RegionTypeCount) ++counts[static_cast<std::size_t>(b.kind)];
    int best = -1;
    for (int t = 0; t < RegionTypeCount; ++t)
      if (counts[static_cast<std::size_t>(t)] > 0 && (best < 0 || counts[static_cast<std::size_t>(t)] > counts[static_cast<std::size_t>(best)])) best = t;
    if (best < 0) continue;
    std::vector<int> fits;
    for (std::size_t i = 0; i < world.blocks.size(); ++i)
      if (BlockLevel(world.blocks[i]) == level && world.blocks[i].kind == best) fits.push_back(static_cast<int>(i));
    s.PageRegionBlock[p] = fits[static_cast<std::size_t>(Random()) % fits.size()];
  }

  // 5. Names of the people of each page: made units and fixed names first,
  //    then the entries that refer to an earlier one.
  for (int p = 0; p < pages; ++p) {
    for (int e = 0; e < EventEntryCount; ++e) {
      const EventUnitEntry& entry = record->Pages[p].Head.Entries[e];
      if (EndsEntries(entry.Kind)) break;
      if (entry.Kind == EntryTemplate) {
        UnitRecord unit{};
        CreateUnit(entry.A, 0, &unit, 1, 0);
        CopyName(s.EntryNames[p][e], unit.name);
      } else if (entry.Kind >= EntryShopkeeper && entry.Kind <= EntryFalcon) {
        CopyName(s.EntryNames[p][e], FixedEntryName(entry.Kind));
      }
    }
  }
  for (int p = 0; p < pages; ++p) {
    for (int e = 0; e < EventEntryCount; ++e) {
      const EventUnitEntry& entry = record->Pages[p].Head.Entries[e];
      if (EndsEntries(entry.Kind)) break;
      if (entry.Kind != EntryEarlier) continue;
      // Follow references to the entry that holds the name; a reference out
      // of range or back into a loop gives no name.
      int page = entry.A, at = entry.B;
      for (int hops = 0; hops < EventPageCount * EventEntryCount; ++hops) {
        if (page < 1 || page > pages || at < 1 || at > EventEntryCount) break;
        const EventUnitEntry& target = record->Pages[page - 1].Head.Entries[at - 1];
        if (target.Kind != EntryEarlier) {
          CopyName(s.EntryNames[p][e], s.EntryNames[page - 1][at - 1]);
          break;
        }
        page = target.A;
        at = target.B;
      }
    }
  }

  // 6. The moving-town mark.
  for (int p = 0; p < pages; ++p) {
    const int kind = record->Pages[p].Head.PlaceKind;
    if (kind == PlaceMovingTown5 || kind == PlaceMovingTown6) s.MovingTownEvent = 1;
  }
}
