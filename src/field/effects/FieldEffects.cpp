/*
 * Carries out spell and item effects on the field by changing the map records and having a party
 * member or a narration tell of it. Detection picks a world, town or dungeon scan by LocationKind,
 * walks the cells of the current view window and rolls for hidden things there. The CanUse tests
 * only answer whether a story item acts at the party's position; the Pending functions make the
 * change later, reached through RunFieldEffect. Position, facing and place indices are read from
 * g_SceneBlock, so it has to be up to date before a call.
 */
#include "field/effects/FieldEffects.h"

#include <cstdio>
#include <vector>

#include "battle/lines/BattleLines.h"
#include "camp/keys/KeysList.h"
#include "engine/common/TaskScheduler.h"
#include "world/state/SceneWords.h"
#include "field/life/MapUnitOps.h"
#include "field/messages/FieldAnnouncements.h"
#include "field/nav/Navigation.h"
#include "field/view/FieldView.h"
#include "world/records/GameHeader.h"
#include "ui/common/Cp932Text.h"
#include "world/common/GameRandom.h"
#include "world/gen/ScenarioServices.h"
#include "world/gen/town/TownMaps.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemInstance.h"
#include "world/items/ItemRegistry.h"
#include "world/state/ScenarioFlags.h"
#include "world/keys/KeyTable.h"
#include "world/maps/DungeonCellTypes.h"
#include "world/maps/WorldTiles.h"
#include "world/records/DungeonRecord.h"
#include "world/records/FloorRecord.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/TerrainCodes.h"
#include "world/records/TownRecord.h"
#include "world/records/WorldRecord.h"
#include "world/state/Party.h"
#include "world/state/PlaceQueries.h"
#include "world/tables/GameTables.h"
#include "ui/message/MessageKinds.h"

namespace {

// A find succeeds when the random remainder is below power. On the world map and in towns power
// 150 finds a thing about one time in four, and 600 or more finds it for certain.
constexpr int kWorldChance = 600;
constexpr int kDungeonChance = 500;
constexpr int kWaterTileFirst = 65;
constexpr int kWaterTileLast = 119;
constexpr int kTownGemTerrains[] = {TerrainSeaFeature, TerrainSeaFeature2, TerrainMountainFeature, TerrainMountainFeature2};

// Indexed by dungeon type 0 to 4, so the order has to follow the type codes; the two kinds of cave
// share one wording.
const char* const kDungeonPlaceWords[5] = {"この迷宮", "この遺跡", "この洞窟", "この洞窟", "この塔"};

// Gives -1 for a null user or one who is not in the party; the detection scans hand that value on
// as the speaker.
int SlotOfUnit(const UnitRecord* user) {
  for (int s = 0; s < PartySlotCount; ++s)
    if (user != nullptr && GetPartySlotUnit(s) == user) return s;
  return -1;
}

// --- Detection ---------------------------------------------------------------------

void DetectOnWorld(int power, int speaker) {
  const ViewOrigin o = FieldViewOrigin();
  for (int y = o.y; y < o.y + WideRows; ++y)
    for (int x = o.x; x < o.x + WideColumns; ++x) {
      if (!g_World.OnMap(x, y)) continue;
      // The whole town list is compared with each cell of the window. The roll comes after the
      // filters, so only a town that can be found uses up a random number, and one that misses its
      // roll gets no second try in the same scan.
      for (int t = 0; t < static_cast<int>(g_ScenarioHeader.towns.size()); ++t) {
        const TownRecord& r = g_ScenarioHeader.towns[static_cast<std::size_t>(t)];
        // Every kind of town; the wandering town stands on no cell while it
        // is away (its position is off the map).
        if (r.id == 0 || r.x != x || r.y != y || r.secondWorld != WorkingWorldIndex() || r.lookFlag == 0) continue;
        if (Random() % kWorldChance >= power) continue;
        DiscoverTown(t);
        AnnouncePlaceFound(speaker, 0);
      }
      for (int d = 0; d < static_cast<int>(g_ScenarioHeader.dungeons.size()); ++d) {
        const DungeonRecord& r = g_ScenarioHeader.dungeons[static_cast<std::size_t>(d)];
        // Beyond the tests used for towns, a dungeon qualifies only while its town field is 255;
        // with another value there it is passed over without a roll.
        if (r.id == 0 || r.x != x || r.y != y || r.secondWorld != WorkingWorldIndex() || r.town != 255 || r.lookFlag == 0)
          continue;
        if (Random() % kWorldChance >= power) continue;
        DiscoverDungeon(d);
        // The second argument selects the kind of place announced: 0 for a town (above), 3 for
        // ruins, 4 for a tower and 2 for the remaining dungeon types.
        AnnouncePlaceFound(speaker, r.type == DungeonTypeRuins ? 3 : r.type == DungeonTypeTower ? 4 : 2);
      }
    }
}

void DetectInTown(int power, int speaker) {
  const TownRecord* town = CurrentTown();
  if (town == nullptr) return;
  // Tiles are read through this index while the bounds come from CurrentTown, so both must refer
  // to the same town.
  const int t = g_SceneBlock.worldPlaceIndex;
  const ViewOrigin o = FieldViewOrigin();
  // The hidden labyrinth entrance can be found only while switch 133 is still 0 and the sealed
  // weapon has been foretold. Otherwise its cell matches neither branch below and is skipped
  // without a roll or a message.
  const bool entranceDue = g_GameHeader.fieldSwitch133 == 0 && g_GameHeader.sealedWeaponForetold == 1;
  for (int y = o.y; y < o.y + TownRows; ++y)
    for (int x = o.x; x < o.x + TownColumns; ++x) {
      if (x < 0 || y < 0 || x >= town->width || y >= town->height) continue;
      const int type = TownTileAt(t, x, y);
      if (entranceDue && type == TownCellEntranceHidden) {
        if (Random() % kWorldChance >= power) continue;
        RevealLabyrinthEntrance(x, y);
        AnnounceLabyrinthEntrance(speaker);
      } else if (type == TownCellChestHidden) {
        if (Random() % kWorldChance >= power) continue;
        RevealTownChest(x, y);
        AnnounceChest(speaker);
      }
    }
}

void DetectInDungeon(int power, int speaker) {
  FloorRecord* floor = CurrentFloor();
  const DungeonRecord* dungeon = CurrentDungeon();
  if (floor == nullptr || dungeon == nullptr) return;
  const int n = g_SceneBlock.dungeonIndex, f = g_SceneBlock.dungeonFloor;
  const int w = floor->head.width, h = floor->head.height;
  const ViewOrigin o = FieldViewOrigin();
  // Does no bounds check of its own; the test against w and h at the top of the loop has to come
  // before any use of it.
  const auto cellAt = [&](int x, int y) -> DungeonCell& { return floor->cells[static_cast<std::size_t>(x + y * w)]; };
  // A cell counts as shown once extra equals featureTile. The branches that alter a cell call this
  // afterwards, so that it copies the featureTile the change left behind.
  const auto shown = [&](int x, int y) { cellAt(x, y).extra = cellAt(x, y).featureTile; };
  const auto roll = [&] { return Random() % kDungeonChance < power; };
  for (int y = o.y; y < o.y + WideRows; ++y)
    for (int x = o.x; x < o.x + WideColumns; ++x) {
      if (x < 0 || y < 0 || x >= w || y >= h) continue;
      const int type = cellAt(x, y).type;
      const auto is = [&](int (*test)(int, int, int, int)) { return test(n, f, x, y) != 0; };
      // These kinds are shown without a roll and without an announcement. They are tested first,
      // so a cell that matches here does not reach the branches below.
      if (is(IsDungeonCell2Or4) || is(IsDungeonCell3Or4) || is(IsDungeonCell5) || is(IsDungeonCell9)) {
        shown(x, y);
      } else if (type == CellPassageHidden || type == CellPassageFound) {
        if (!roll()) continue;
        SetCell7(n, f, x, y);
        SetCell8(n, f, x, y);
        // The floor keeps a passage state of its own beside the cell, so it is reset together with
        // the two cell changes.
        floor->head.passageState = 0;
        shown(x, y);
        AnnounceWallFell(speaker, dungeon->type == DungeonTypeSeaCave || dungeon->type == DungeonTypeMountainCave ? 1 : 0);
      } else if (IsClosedChestCell(x, y) && cellAt(x, y).extra != cellAt(x, y).featureTile) {
        if (!roll()) continue;
        shown(x, y);
        AnnounceChest(speaker);
      } else if (HiddenTrapGradeAt(x, y) >= 0) {
        if (!roll()) continue;
        RevealTrap(x, y);
        shown(x, y);
        AnnounceTrap(speaker);
      } else if (type == CellPitHidden) {
        if (!roll()) continue;
        RevealPit(x, y);
        shown(x, y);
        AnnouncePit(speaker);
      } else if (is(IsDungeonCell10)) {
        // A teleporter is rolled for and revealed like a trap or a pit, but it is the one rolled
        // find that no party member announces.
        if (!roll()) continue;
        RevealTeleporter(x, y);
        shown(x, y);
      }
    }
}

// --- Path openings -------------------------------------------------------------------

int OpenNeighbours(int (*open)(int, int)) {
  if (LocationKind != LocationWorldMap) return 0;
  const int x = g_SceneBlock.worldX, y = g_SceneBlock.worldY;
  static constexpr int kSides[4][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};  // up, left, right, down
  int changed = 0;
  // The loop does not stop at the first success, so one use can open up to four sides. The map
  // test stands before the call, so open is not given a cell outside the map.
  for (const auto& s : kSides)
    if (g_World.OnMap(x + s[0], y + s[1]) && open(x + s[0], y + s[1])) changed = 1;
  return changed;
}

// --- Story items -----------------------------------------------------------------------

// -1 off the map, so that no terrain code matches there.
int Terrain(int x, int y) { return g_World.OnMap(x, y) ? WorldCellType(x, y) : -1; }
bool WaterTile(int x, int y) {
  const int tile = WorldCellTile(x, y);
  return g_World.OnMap(x, y) && tile >= kWaterTileFirst && tile <= kWaterTileLast;
}
// A special area of the water kind (terrain 3 or 5).
bool IsWaterKindArea(int x, int y, int kind) {
  return (kind == TerrainLakeArea ? IsLakeSpecialArea(x, y) : IsSeaSpecialArea(x, y)) != 0;
}

// The water kind of the stronghold's site: a lake area around it, else sea.
int SiteWaterKind() {
  // The stronghold is the dungeon whose index is the scenario's town count less one: with 10 towns
  // that is dungeon 9. If there is no such record the answer is sea.
  const int d = ScenarioTownCount() - 1;
  if (d < 0 || static_cast<std::size_t>(d) >= g_ScenarioHeader.dungeons.size()) return TerrainSeaArea;
  const DungeonRecord& r = g_ScenarioHeader.dungeons[static_cast<std::size_t>(d)];
  // The 3 x 3 block is scanned row by row and the first special area met decides, so with both
  // kinds present the upper, then the left cell wins.
  for (int y = r.y - 1; y <= r.y + 1; ++y)
    for (int x = r.x - 1; x <= r.x + 1; ++x) {
      if (IsLakeSpecialArea(x, y)) return TerrainLakeArea;
      if (IsSeaSpecialArea(x, y)) return TerrainSeaArea;
    }
  return TerrainSeaArea;
}

// The cells one and two steps ahead of the party (its own cell without a facing).
void Ahead(int& x1, int& y1, int& x2, int& y2) {
  // A facing outside 0 to 3 gives a zero step, which makes both results the party's own cell. With
  // a step of (1, 0) from (10, 5) they are (11, 5) and (12, 5).
  const int facing = g_SceneBlock.worldFacing;
  const int dx = facing >= 0 && facing <= 3 ? FacingDx[facing] : 0;
  const int dy = facing >= 0 && facing <= 3 ? FacingDy[facing] : 0;
  x1 = g_SceneBlock.worldX + dx;
  y1 = g_SceneBlock.worldY + dy;
  x2 = x1 + dx;
  y2 = y1 + dy;
}

// --- Key hints --------------------------------------------------------------------------

std::string PlaceWord(int dungeon) {
  const DungeonRecord* d = DungeonRecordAt(dungeon);
  if (d == nullptr) return std::string();
  // The dungeon the party stands in is called by its kind, others by name. A type outside 0 to 4
  // falls back to the first word, which keeps the index inside the table.
  if (LocationKind == LocationDungeon && g_SceneBlock.dungeonIndex == dungeon)
    return d->type >= 0 && d->type <= 4 ? kDungeonPlaceWords[d->type] : kDungeonPlaceWords[0];
  return std::string(FieldText(d->name, sizeof d->name));
}

std::string FloorWord(int dungeon, int floor) {
  if (LocationKind == LocationDungeon && g_SceneBlock.dungeonIndex == dungeon && g_SceneBlock.dungeonFloor == floor)
    return "この階";
  char text[24];
  const DungeonRecord* d = DungeonRecordAt(dungeon);
  // The stronghold is counted above ground and from the top: with 5 floors, floor 0 reads as 5 and
  // floor 4 as 1. Elsewhere floor 0 is the first basement.
  if (dungeon == ScenarioTownCount() - 1 && d != nullptr) std::snprintf(text, sizeof text, "地上%2d階", d->floorCount - floor);
  else std::snprintf(text, sizeof text, "地下%2d階", floor + 1);
  return text;
}

}  // namespace

void DetectAround(int power, UnitRecord* user) {
  const int speaker = SlotOfUnit(user);
  if (LocationKind == LocationWorldMap) DetectOnWorld(power, speaker);
  else if (LocationKind == LocationTown) DetectInTown(power, speaker);
  else if (LocationKind == LocationDungeon) DetectInDungeon(power, speaker);
}

void RevealFloor() {
  if (LocationKind != LocationDungeon) return;
  FloorRecord* floor = CurrentFloor();
  if (floor == nullptr) return;
  // Only the look changes, not the cell type. A hidden passage can therefore still be detected and
  // opened afterwards, while a chest revealed here is no longer announced.
  for (DungeonCell& c : floor->cells) c.extra = c.featureTile;
}

int OpenMountainPaths() { return OpenNeighbours(OpenMountainLook); }
int OpenBlockedPaths() { return OpenNeighbours(OpenBlockedLook); }

int OpenPathsAround() {
  if (LocationKind != LocationWorldMap) return 0;
  int changed = 0;
  // The party's own cell is included, and all nine cells are tried even after one has changed.
  for (int y = g_SceneBlock.worldY - 1; y <= g_SceneBlock.worldY + 1; ++y)
    for (int x = g_SceneBlock.worldX - 1; x <= g_SceneBlock.worldX + 1; ++x)
      if (g_World.OnMap(x, y) && SetPathLook37(x, y)) changed = 1;
  return changed;
}

int UnsealAllScrolls() {
  int changed = 0;
  for (const std::int32_t serial : g_ItemContainers.partyItems.serials) {
    // Items in other states are left alone and do not count, so a result of 0 tells the caller
    // that the use had no effect.
    if (ItemState(serial) != ItemStateSealed) continue;
    UnsealScroll(serial);
    changed = 1;
  }
  return changed;
}

int CanUseTownGemHere() {
  if (LocationKind != LocationWorldMap) return 0;
  // The gem's town is the last but one by the scenario's count: with 10 towns, index 8.
  // PendingTownGem computes the same index, and the two must stay in step.
  const int t = ScenarioTownCount() - 2;
  if (t < 0 || static_cast<std::size_t>(t) >= g_ScenarioHeader.towns.size()) return 0;
  const TownRecord& town = g_ScenarioHeader.towns[static_cast<std::size_t>(t)];
  // The gate rises where the gem lies: only in the world the town belongs to.
  if (town.id == 0 || town.lookFlag == 0 || town.secondWorld != WorkingWorldIndex()) return 0;
  const int here = Terrain(g_SceneBlock.worldX, g_SceneBlock.worldY);
  if (here >= TerrainPlain && here <= TerrainDesert) return 1;
  for (const int terrain : kTownGemTerrains)
    if (here == terrain) return 1;
  return 0;
}

int CanUseChaliceHere() {
  // No terrain is examined here; the answer rests on the scene block's dungeonIndex, which is read
  // although the party is on the world map.
  return LocationKind == LocationWorldMap && IsSeventhIndex(g_SceneBlock.dungeonIndex) ? 1 : 0;
}

int CanUseTearHere() {
  if (LocationKind != LocationWorldMap) return 0;
  const int kind = SiteWaterKind();
  int x1, y1, x2, y2;
  Ahead(x1, y1, x2, y2);
  // The next cell must be water and the one behind it must exist. That second cell then has to
  // belong to the site's kind of water or to the last dungeon's site.
  if (!WaterTile(x1, y1) || !g_World.OnMap(x2, y2)) return 0;
  return IsWaterKindArea(x2, y2, kind) || IsLastDungeonSiteCell(x2, y2) ? 1 : 0;
}

int CanUseHornHere() {
  if (LocationKind != LocationWorldMap) return 0;
  const int kind = SiteWaterKind();
  int x1, y1, x2, y2;
  Ahead(x1, y1, x2, y2);
  if (!WaterTile(x1, y1) || !g_World.OnMap(x2, y2)) return 0;
  // The horn works both ways. On the site's water the test is for a landing place two cells ahead;
  // from anywhere else it is the same test as for the tear.
  if (IsWaterKindArea(g_SceneBlock.worldX, g_SceneBlock.worldY, kind)) {
    // Back from the site's water: the far shore must be plain land.
    const int tile = WorldCellTile(x2, y2);
    if (tile >= TileMountainFirst && tile <= kWaterTileLast) return 0;
    return SpecialAreaAt(x2, y2) >= 0 || IsTerrain53(x2, y2) || IsTerrain54(x2, y2) ? 0 : 1;
  }
  return IsWaterKindArea(x2, y2, kind) || IsLastDungeonSiteCell(x2, y2) ? 1 : 0;
}

int SummonByItem() { return SummonMapUnit(); }

int LockAheadNumber(int* outLock) {
  if (LocationKind != LocationDungeon) return 0;
  if (!IsLockedDoorCell(g_SceneBlock.dungeonX, g_SceneBlock.dungeonY, g_SceneBlock.dungeonFacing)) return 0;
  // A caller that only wants the yes or no may pass null. When the result is 0 the number is left
  // untouched.
  if (outLock != nullptr) *outLock = FloorLock();
  return 1;
}

std::string KeyLockHint(int key) {
  std::vector<int> locks;
  // The walk over a key's locks keeps its place outside this function: BeginLocksOfKey must come
  // first, and a walk for another key must not start before this one ends. It stops at a negative
  // number, at NoLock or after 16 locks.
  BeginLocksOfKey(key);
  for (int lock = NextLockOfKey(); lock >= 0 && lock != NoLock && locks.size() < 16; lock = NextLockOfKey())
    locks.push_back(lock);
  if (locks.empty()) return NoTargetText;
  int dungeon = 0, floor = 0;
  // The dungeon is named once, from the first lock, and each lock then adds only its floor. Locks
  // on floors 0 and 2 of a basement dungeon give the words for basement 1 and basement 3, joined
  // by と.
  GetLockPosition(locks[0], &dungeon, &floor);
  std::string text = "この鍵で開く錠は、" + PlaceWord(dungeon) + "の";
  for (std::size_t i = 0; i < locks.size(); ++i) {
    int d = 0, f = 0;
    GetLockPosition(locks[i], &d, &f);
    if (i > 0) text += "と";
    text += FloorWord(d, f);
  }
  return text + "にあるみたい④。";
}

std::string LockKeyHint(int lock) {
  const int key = KeyOfLock(lock);
  // Asked before the position lookup, so a key the party already carries gets the short answer and
  // not a place.
  if (IsKeyHeld(key)) return "いま持っている鍵で開く②！";
  int dungeon = 0, floor = 0;
  if (!GetKeyPosition(key, &dungeon, &floor)) return NoTargetText;
  return "この錠を開く鍵は、" + PlaceWord(dungeon) + "の" + FloorWord(dungeon, floor) + "にあるみたい④。";
}

void PendingTearPath() {
  if (LocationKind != LocationWorldMap) return;
  NarrateTearOpening();
  int x1, y1, x2, y2;
  Ahead(x1, y1, x2, y2);
  // Only the nearer of the two cells changes, between the opening and the closing narration.
  if (g_World.OnMap(x1, y1)) SetPathLook38(x1, y1);
  NarrateTearClosing();
}

void PendingTownGem() {
  NarrateGemOpening();
  const int t = ScenarioTownCount() - 2;
  // A wandering town has no place of its own while it is hidden: its gate
  // appears on the party's cell, where the gem was laid, as it does when the
  // party comes upon it.
  if (IsMovingTown(t) && LocationKind == LocationWorldMap) {
    TownRecord& town = g_ScenarioHeader.towns[static_cast<std::size_t>(t)];
    town.x = g_SceneBlock.worldX;
    town.y = g_SceneBlock.worldY;
  }
  // DiscoverTown receives only the index, so a wandering town's new position has to be in its
  // record before this call.
  DiscoverTown(t);
  NarrateGemClosing();
}

void StepForward() {
  if (LocationKind != LocationWorldMap) return;
  int dx = 0, dy = 0;
  WorldStepDelta(dx, dy);
  // The position moves by the step WorldStepDelta yields, and the view is centred only after both
  // coordinates have changed.
  g_SceneBlock.worldX += dx;
  g_SceneBlock.worldY += dy;
  CenterFieldView();
}

void RunFieldEffect(int code) {
  // Codes other than these two are ignored.
  if (code == 275) {
    PendingTearPath();
  } else if (code == 278) {
    PendingTownGem();
  }
}

void CompanionRemarkFromField(int member) {
  // The summoning item's user comments (battle line 14).
  UnitRecord* speaker = GetPartySlotUnit(member);
  if (speaker == nullptr) return;
  BattleLineRequest& r = g_BattleLineRequest;
  // The request is a shared global, so it is cleared first to keep fields of an earlier line from
  // leaking into this one.
  r = BattleLineRequest{};
  r.code = RemarkNothingHappensCode;
  r.speaker = speaker;
  r.position = member;
  // The field waits for the line: it stays up until a key closes it.
  r.windowWord = MessageWaitTimed;
  r.displayTime = 0;
  r.running = 1;
  // A result of 0 means that no line was started, so there is nothing to wait for. Otherwise the
  // loop yields a frame at a time until running is cleared.
  if (SayBattleLine(&r) == 0) return;
  while (r.running != 0 && InTask()) WaitFrames(1);
}

void TellKeyHintFromField(int member, int choice) {
  // The block is a local that the hint receives by address; waiting for Running to become 0 keeps
  // it alive while the hint works with it.
  ScreenTaskBlock block{0, 1, 0, -1, member, choice};
  if (StartKeyLockHint(&block) == 0) return;
  while (block.Running != 0 && InTask()) WaitFrames(1);
}
