// The gold of a chest, the treasure at the party's cell, the items lying at
// a place and the tasks that hand them to the party.

#include "field/life/Treasure.h"

#include <algorithm>
#include <vector>

#include "world/state/SceneWords.h"
#include "field/life/MapPlace.h"
#include "field/main/FieldWait.h"
#include "field/nav/Navigation.h"
#include "event/story/Occurrences.h"
#include "world/records/GameHeader.h"
#include "world/common/GameRandom.h"
#include "world/gen/town/TownMaps.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemInstance.h"
#include "world/items/ItemRegistry.h"
#include "world/keys/KeyTable.h"
#include "world/maps/DungeonCells.h"
#include "world/records/DungeonRecord.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/TownRecord.h"
#include "world/records/WorldRecord.h"

namespace {
// Decides what a chest holds and hands items from the place's lists to the party. A town or
// dungeon floor has a treasure list for its chests, while loose items come from the floor or, on
// the world map, from a band set by the block's danger. Each item goes through an item-get task
// that the caller waits for, and leaves its source only after the party has accepted it. A
// captured item is the exception: it is marked as taken beforehand and put back to waiting if the
// hand-over is aborted.
constexpr int kChest96Factor = 5;
// Presentations.
constexpr int kPresentSealed = 1;
constexpr int kPresentPlain = 2;
// TreasureAtCell results.
constexpr int kTreasureItems = 1;
constexpr int kTreasureGold = 2;
constexpr int kTreasureMonsters = 3;
constexpr int kTreasureGuarded = 4;

// This mark is not part of the game header, whereas the waiting flag is; CapturedItemPending needs
// both.
int CaptureMark = 0;  // CaptureItemOnKill ran since the last CapturedItemPending

CountedItemList* PlaceTreasureList() {
  if (LocationKind == LocationDungeon) {
    SpotItemList* l = FloorItemList(g_SceneBlock.dungeonIndex, g_SceneBlock.dungeonFloor);
    return l != nullptr ? &l->list : nullptr;
  }
  if (LocationKind == LocationTown) {
    SpotItemList* l = TownItemList(g_SceneBlock.worldPlaceIndex);
    return l != nullptr ? &l->list : nullptr;
  }
  return nullptr;
}

void RemoveFromPlaceTreasure(std::int32_t serial) {
  if (LocationKind == LocationDungeon)
    RemoveFloorItem(g_SceneBlock.dungeonIndex, g_SceneBlock.dungeonFloor, serial);
  else if (LocationKind == LocationTown)
    RemoveTownItem(g_SceneBlock.worldPlaceIndex, serial);
}

// The loose list of the place: the level band under the party on the world
// map, the floor's in a dungeon.
CountedItemList* LooseList(int* band) {
  if (LocationKind == LocationWorldMap) {
    const RegionBlock* b = BlockUnder(g_SceneBlock.worldX, g_SceneBlock.worldY);
    // Two danger steps share a band: danger 6 and 7 both give band 3. Without a block the band is
    // 0.
    const int n = (b != nullptr ? b->danger : 0) / 2;
    if (band != nullptr) *band = n;
    return LevelBandList(n);
  }
  if (LocationKind == LocationDungeon) return FloorLooseList(g_SceneBlock.dungeonIndex, g_SceneBlock.dungeonFloor);
  return nullptr;
}

// Works out the list again from where the party stands now, so it must run before the party
// changes place.
void RemoveLoose(std::int32_t serial) {
  int band = 0;
  if (LooseList(&band) == nullptr) return;
  if (LocationKind == LocationWorldMap)
    RemoveLevelBandItem(band, serial);
  else
    RemoveFloorLooseItem(g_SceneBlock.dungeonIndex, g_SceneBlock.dungeonFloor, serial);
}

// Hands one item over; returns 0 when the series was aborted.
int GiveTreasureItem(std::int32_t serial, int moreToCome, int special) {
  ItemGetBlock block;
  block.serial = serial;
  block.moreToCome = static_cast<std::uint8_t>(moreToCome);
  block.specialChest = static_cast<std::uint8_t>(special);
  StartItemGetTask(&block);
  // The block lives on this stack frame and the task writes to it, so the function must not return
  // before done is set.
  WaitWhile([&] { return block.done == 0; });
  if (block.aborted) return 0;
  // Keys are recorded by their table number, while other items enter the party's bag by serial.
  if (ItemSlotKind(serial) == ItemKindKey)
    TakeKey(ItemTableNumber(serial));
  else
    AddPartyItem(serial);
  return 1;
}
}  // namespace

std::int32_t ChestGold() {
  const DungeonRecord* d = CurrentDungeon();
  const std::int64_t l = (d != nullptr ? std::max(0, d->level) : 0) + 1;
  // With l = level + 1, a level 4 dungeon gives l = 5 and 0..499 + 1000 + 10, so 1010 to 1509
  // gold; no dungeon counts as l = 1, giving 18 to 117. The sum is 64-bit, so it can be capped
  // before it is narrowed.
  std::int64_t gold = Random() % (100 * l) + 8 * l * l * l + 10;
  const MapCell c = PartyCell();
  if (DungeonCellIs(IsDungeonCell96, c.x, c.y)) gold *= kChest96Factor;
  return static_cast<std::int32_t>(std::min<std::int64_t>(gold, PartyGoldCeiling));
}

// Returns what the chest holds, or 0 when there is no chest to open here. A door chest is rolled
// afresh on every call, so two calls on the same cell may disagree and a caller should keep the
// first answer.
int TreasureAtCell(int* kind, int* presentation) {
  *kind = 0;
  *presentation = 0;
  const MapCell c = PartyCell();
  if (LocationKind == LocationDungeon) {
    const DungeonRecord* d = CurrentDungeon();
    if (d == nullptr) return 0;
    const int f = g_SceneBlock.dungeonFloor;
    const CountedItemList* items = PlaceTreasureList();
    const bool hasItems = items != nullptr && items->Count() > 0;
    switch (DungeonCellAt(c.x, c.y)) {
      case CellChestDoor: {
        *presentation = kPresentPlain;
        *kind = 1;
        const int count = static_cast<int>(d->floors.size());
        // A chest on the deepest floor would give e of 0 or less: it counts as 1.
        const int e = std::max(1, d->type == DungeonTypeTower ? count - f : f + 1);
        // The chance of monsters is 1 in e. In a five-floor tower, floor 0 has e = 5 and thus 20%,
        // while floor 4 has e = 1 and is certain; in other dungeons floor 0 is the certain one.
        return Random() % (5 * e) < 5 ? kTreasureMonsters : kTreasureGold;
      }
      case CellChestExit:
        *presentation = kPresentPlain;
        *kind = 2;
        return hasItems ? kTreasureItems : kTreasureGold;
      case CellChest96: {
        *presentation = kPresentSealed;
        *kind = 2;
        const int last = g_ScenarioHeader.dungeonCount - 1;
        // Tested before the item list, so this one chest reports guarded whether or not items lie
        // on the floor.
        if (g_SceneBlock.dungeonIndex == last && f == static_cast<int>(d->floors.size()) - 1) return kTreasureGuarded;
        return hasItems ? kTreasureItems : kTreasureGold;
      }
      default: return 0;
    }
  }
  if (LocationKind == LocationTown) {
    const TownRecord* t = CurrentTown();
    // The bounds test must come before the row-by-row cell index below.
    if (t == nullptr || !IsInsideMap(c.x, c.y)) return 0;
    if (t->cells[static_cast<std::size_t>(c.x + c.y * t->width)].type != TownCellChestFound) return 0;
    *presentation = kPresentPlain;
    *kind = 2;
    const CountedItemList* items = PlaceTreasureList();
    return items != nullptr && items->Count() > 0 ? kTreasureItems : kTreasureGold;
  }
  return 0;
}

void StartTakeAllItems(TakeAllBlock* block) {
  const CountedItemList* list = PlaceTreasureList();
  // A copy, because each accepted item is removed from the place's list while the loop is still
  // running.
  const std::vector<std::int32_t> serials = list != nullptr ? list->serials : std::vector<std::int32_t>{};
  const int n = static_cast<int>(serials.size());
  for (int i = 0; i < n; ++i) {
    const std::int32_t serial = serials[static_cast<std::size_t>(i)];
    // With three items the more-to-come flag runs 1, 1, 0. An abort leaves this item and those
    // after it in the list.
    if (!GiveTreasureItem(serial, n >= 2 && i + 1 < n, 0)) break;
    RemoveFromPlaceTreasure(serial);
  }
  block->done = 1;
}

std::int32_t FirstLooseItem(int kind) {
  const CountedItemList* list = LooseList(nullptr);
  if (list == nullptr) return -1;
  for (std::int32_t serial : list->serials) {
    const bool key = ItemSlotKind(serial) == ItemKindKey;
    // Kind 2 asks for keys and any other value for non-keys; serials whose slot holds no item are
    // passed over.
    if ((kind == 2) == key && ItemSlotKind(serial) != ItemKindNone) return serial;
  }
  return -1;
}

int HasTreasureHere(int takeItems, int takeKeys) {
  // These two count whatever the caller asked to take.
  if (g_GameHeader.capturedItemWaiting || WaitingQuestBattleItem() >= 0) return 1;
  if (takeItems && FirstLooseItem(1) >= 0) return 1;
  if (takeKeys && FirstLooseItem(2) >= 0) return 1;
  return 0;
}

int StartLooseItemsTask(LooseItemsBlock* block) {
  if (!HasTreasureHere(block->takeItems, block->takeKeys)) {
    block->done = 1;
    return 0;
  }
  // Where each picked item comes from.
  enum class From { Loose, Captured, Quest };
  // Two places are enough: at most one ordinary item and one key are picked per call.
  std::int32_t picked[2];
  From from[2] = {From::Loose, From::Loose};
  int n = 0;
  if (block->takeItems) {
    std::int32_t serial = -1;
    // Order matters: the first call uses up the mark and the second clears the waiting flag, so
    // from here on only this function knows of the item. A captured item comes before the quest's,
    // and that before a loose one.
    if (CapturedItemPending() && TakeCapturedItem(&serial) && serial >= 0) {
      from[n] = From::Captured;
      picked[n++] = serial;
    } else if ((serial = WaitingQuestBattleItem()) >= 0) {
      from[n] = From::Quest;
      picked[n++] = serial;
    } else if ((serial = FirstLooseItem(1)) >= 0) {
      picked[n++] = serial;
    }
  }
  if (block->takeKeys) {
    const std::int32_t key = FirstLooseItem(2);
    if (key >= 0) picked[n++] = key;
  }
  // Reached, for instance, when the header says a captured item waits but its mark is already used
  // up.
  if (n == 0) {
    block->done = 1;
    return 0;
  }
  for (int i = 0; i < n; ++i) {
    if (!GiveTreasureItem(picked[i], n == 2 && i == 0, 0)) {
      // A declined tidy leaves the captured item waiting for the next won
      // battle, as it does the quest's item: it can never be captured again.
      if (from[i] == From::Captured) {
        g_GameHeader.capturedItemWaiting = 1;
        CaptureMark = 1;
      }
      break;
    }
    // The quest's item counts as found only once the party has it: an item
    // left behind by an ended tidy screen can be won again.
    if (from[i] == From::Quest) TakeQuestBattleItem(nullptr);
    else if (from[i] == From::Loose) RemoveLoose(picked[i]);
  }
  block->done = 1;
  return 1;
}

int CaptureItemOnKill(int templateNumber) {
  // The taken flag makes this a single capture per game header; later kills of the same monster
  // give nothing.
  if (templateNumber != CapturingMonster || g_GameHeader.capturedItemTaken) return 0;
  const std::int32_t serial = FindItemByKind(ItemKindItem, ItemRowCaptured);
  // Leaves before any flag is set, so a later kill can still try again.
  if (serial < 0) return 0;  // no such instance: nothing to hand out
  g_GameHeader.capturedItemSerial = serial;
  g_GameHeader.capturedItemTaken = 1;
  g_GameHeader.capturedItemWaiting = 1;
  CaptureMark = 1;
  return 1;
}

int CapturedItemPending() {
  const int pending = CaptureMark ? g_GameHeader.capturedItemWaiting : 0;
  // Asking uses up the mark: a second call returns 0 until a kill or an aborted hand-over sets it
  // again.
  CaptureMark = 0;
  return pending;
}

int TakeCapturedItem(std::int32_t* serial) {
  *serial = g_GameHeader.capturedItemSerial;
  // Clears the flag without looking at the serial, so the caller has to check that it is not
  // negative.
  g_GameHeader.capturedItemWaiting = 0;
  return 1;
}
