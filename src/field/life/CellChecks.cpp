// The cell checks of a step: the world looks and the wandering town, pits,
// warps and teleporters, and traps.

#include <algorithm>

#include "world/groups/EncounterGroups.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "world/state/SceneWords.h"
#include "engine/sound/SoundSystem.h"
#include "field/messages/FieldAnnouncements.h"
#include "field/life/MapPlace.h"
#include "field/life/MapUnits.h"
#include "field/life/StepChecks.h"
#include "field/life/StepResult.h"
#include "field/life/Treasure.h"
#include "field/main/FieldAutoSave.h"
#include "field/messages/FieldMessages.h"
#include "field/music/FieldMusic.h"
#include "field/nav/Navigation.h"
#include "field/view/FieldView.h"
#include "field/life/MapUnitOps.h"
#include "field/minimap/MiniMap.h"
#include "field/route/RouteMarkers.h"
#include "world/common/GameRandom.h"
#include "world/items/ItemContainers.h"
#include "world/maps/DungeonCellTypes.h"
#include "world/maps/WorldTiles.h"
#include "world/records/DungeonRecord.h"
#include "world/records/FloorRecord.h"
#include "world/records/OtherWorldBlock.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/TerrainCodes.h"
#include "world/records/TownRecord.h"
#include "world/records/UnitStatus.h"
#include "world/records/WorldRecord.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"
#include "world/tables/GameTables.h"

namespace {
// The bound is exclusive: Random() % 5 rolls 0 to 4 HP for each member.
constexpr int kPitDamageSpread = 5;
// Written to both x and y while the wandering town is off the map.
constexpr int kHiddenTown = 255;
constexpr int kTownNear = 2;

// --- damage -----------------------------------------------------------------------
// Takes rand % spread HP (keeping at least 1); returns the loss.
int Hurt(UnitRecord* unit, int spread) {
  // A slot without a unit costs nothing and draws no random number; the spread test also keeps the
  // modulo below from dividing by zero.
  if (unit == nullptr || spread <= 0) return 0;
  const int n = Random() % spread;
  int lost = 0;
  // The loss shown and returned is the one ChangeHp writes to lost, which can be smaller than the
  // roll n.
  ChangeHp(unit, -n, &lost, 0);
  if (lost != 0) ShowDamageLine(unit, lost);
  return lost;
}

void HurtEveryone(int spread) {
  for (int s = 0; s < PartySlotCount; ++s) Hurt(GetPartySlotUnit(s), spread);
}

// --- world looks ------------------------------------------------------------------
bool RevertsLook(int x, int y) {
  // RevertSquare runs past the map's edges (a party at 0,0 starts it at -2,-2), so this test has
  // to come before g_World.At.
  if (!g_World.OnMap(x, y)) return false;
  return IsTile126(x, y) || IsTile127(x, y) || g_World.At(x, y).shown == TerrainOpenMark;
}

void RevertSquare(int cx, int cy, bool ringOnly) {
  for (int y = cy - 2; y <= cy + 2; ++y)
    for (int x = cx - 2; x <= cx + 2; ++x) {
      // With ringOnly the inner 3x3 is skipped, which leaves the 16 outer cells of the 5x5 square.
      if (ringOnly && std::abs(x - cx) <= 1 && std::abs(y - cy) <= 1) continue;
      if (RevertsLook(x, y)) RestoreCellLook(x, y);
    }
}

bool IsWanderingType(int type) { return type >= 3 && type <= 6; }

// The ground on which a hidden town may surface. A type without a case here fits nowhere and stays
// hidden.
bool FitsTownTerrain(const TownRecord& t, int terrain) {
  switch (t.type) {
    case TownTypeMirage:
    case TownTypeMirageCommonMap: return terrain == TerrainHills;
    case TownTypeMonthAtNight: return terrain == TerrainForest || terrain == 53 || terrain == 63;
    case TownTypeMisty: return t.secondWorld == WorkingWorldIndex() && (terrain == TerrainPatches || terrain == 54 || terrain == 64);
    default: return false;
  }
}

void WanderingTown() {
  // The wandering town is the last but one of the counted towns: a townCount of 10 gives index 8.
  // A count below 2 gives a negative index, which the next line turns away.
  const int index = g_ScenarioHeader.townCount - 2;
  if (index < 0 || index >= static_cast<int>(g_ScenarioHeader.towns.size())) return;
  TownRecord& t = g_ScenarioHeader.towns[static_cast<std::size_t>(index)];
  // Only a town of the wandering types moves; any other stays where it is.
  if (!IsWanderingType(t.type)) return;
  const int px = g_SceneBlock.worldX;
  const int py = g_SceneBlock.worldY;
  const bool hidden = t.x == kHiddenTown || !g_World.OnMap(t.x, t.y);
  if (hidden) {
    if (!g_World.OnMap(px, py)) return;
    // The town surfaces on the party's own cell, so that cell must not hold a town or dungeon
    // already.
    if (TownAtCell(px, py, nullptr) || DungeonAtCell(px, py, nullptr)) return;
    if (!FitsTownTerrain(t, WorldCellType(px, py))) return;
    const UnitRecord* hero = GetCharaUnit(0);
    if (hero == nullptr || UnitLevel(*hero) <= WanderingTownHeroLevel) return;
    // Drawn last, so steps that fail an earlier condition use up no random number. Rolls from 0 to
    // WanderingTownChance - 1 let the town appear.
    if (Random() % 100 >= WanderingTownChance) return;
    PlayDiscoverySound();
    t.x = px;
    t.y = py;
    t.look = t.type == TownTypeCastle ? LookCastleTown : t.type == TownTypeMonthAtNight ? LookMonthTown : LookTown;
    t.lookFlag = 0;
    SetCellLook(px, py, t.look);
    AnnouncePlaceFound(PickSpeaker(), 0);
    return;
  }
  // A town on the map stays while the party is in its world and at most 2 cells away on both axes.
  // With the town at x 10, a party at x 12 keeps it and one at x 13 makes it vanish.
  if (t.secondWorld != WorkingWorldIndex() || std::abs(t.x - px) > kTownNear ||
      std::abs(t.y - py) > kTownNear) {
    // The look has to be restored before the next line overwrites the coordinates. When the party
    // is in the other world only the coordinates are cleared.
    if (t.secondWorld == WorkingWorldIndex()) RestoreCellLook(t.x, t.y);
    t.x = t.y = kHiddenTown;
  }
}

// --- pits ----------------------------------------------------------------------------
// The fall onto the next floor: the mapped cell when it can be walked on,
// else the lower floor's stairs back. 0 when there is no floor below.
int Fall() {
  const DungeonRecord* d = CurrentDungeon();
  const int f = g_SceneBlock.dungeonFloor;
  // Nothing has changed yet when this returns 0, so PitCheck can treat the step as uneventful.
  // With 3 floors, floor 2 is the last and has no fall.
  if (d == nullptr || f + 1 >= static_cast<int>(d->floors.size())) return 0;
  PlayPitFallSound();
  ClearMapUnits();
  ResetRouteMarkers();
  CenterFieldView();
  WaitFrames(1);
  int x = 0, y = 0;
  const int di = g_SceneBlock.dungeonIndex;
  // Worked out before the floor changes, because it needs the old floor and position. CellTypeAt
  // relies on the x and y that MapPositionToFloor fills, so the order of the two tests matters.
  const bool mapped = MapPositionToFloor(di, f, g_SceneBlock.dungeonX, g_SceneBlock.dungeonY, f + 1, x, y) &&
                      IsWalkwayCellType(CellTypeAt(di, f + 1, x, y));
  if (mapped) {
    FallToNextFloor();
    g_SceneBlock.dungeonX = x;
    g_SceneBlock.dungeonY = y;
  } else {
    ChangeFloorToBack(f + 1);
  }
  CenterFieldView();
  return 1;
}

// --- traps -----------------------------------------------------------------------------
int TrapKindAt(int x, int y) {
  // Hidden traps are asked for first, then found ones; a negative result means no trap. The grade
  // is also the trap's kind and the index into TrapCheck's sounds.
  const int hidden = HiddenTrapGradeAt(x, y);
  return hidden >= 0 ? hidden : FoundTrapGradeAt(x, y);
}

bool AlarmForbidden() {
  const int d = g_SceneBlock.dungeonIndex;
  const int f = g_SceneBlock.dungeonFloor;
  // Floor 0 of dungeon townCount - 1 is the floor of the final target and its guardian in
  // ChestChecks.cpp.
  if (d == g_ScenarioHeader.townCount - 1 && f == 0) return true;
  // A farDungeonFloor of 0 means there is no such place, so it must be ruled out before the
  // comparison.
  return HasSecondWorld && g_OtherWorldBlock.farDungeonFloor != 0 && d == g_OtherWorldBlock.farDungeon &&
         f == g_OtherWorldBlock.farDungeonFloor;
}
}  // namespace

void WorldCellCheck() {
  if (LocationKind == LocationWorldMap) {
    if (WorkingWorldIndex() != 0) return;
    // On the world map the 3x3 cells around the party keep their look and only the ring two cells
    // out reverts. Inside a town or dungeon the whole square around its world cell reverts.
    RevertSquare(g_SceneBlock.worldX, g_SceneBlock.worldY, true);
    WanderingTown();
    return;
  }
  RevertSquare(g_SceneBlock.worldX, g_SceneBlock.worldY, false);
}

int PitCheck() {
  if (LocationKind != LocationDungeon) return StepNothing;
  const int x = g_SceneBlock.dungeonX;
  const int y = g_SceneBlock.dungeonY;
  // Read once and kept: after the fall the party's coordinates belong to another floor, and the
  // branches below still need to know whether the pit was hidden.
  const int type = DungeonCellAt(x, y);
  if (type != CellPitHidden && type != CellPitFound) return StepNothing;
  if (type == CellPitHidden) RevealPit(x, y);
  // On the lowest floor a hidden pit is still revealed, but nobody falls or is hurt.
  if (!Fall()) return StepNothing;
  if (type == CellPitHidden) {
    AnnouncePitFall(PickSpeaker());
    // The save is called on the new floor before the damage is rolled.
    FieldAutoSave();
    HurtEveryone(kPitDamageSpread);
  } else {
    // The rope helps only with a pit already found; a hidden one hurts the party regardless.
    const int calm = PartyHasItemType(ItemRowRope);
    AnnounceHoleDescent(PickTalkingSpeaker(), calm);
    FieldAutoSave();
    if (!calm) HurtEveryone(kPitDamageSpread);
  }
  return StepMovedAway;
}

int WarpCheck() {
  if (LocationKind != LocationDungeon) return StepNothing;
  const int x = g_SceneBlock.dungeonX;
  const int y = g_SceneBlock.dungeonY;
  if (DungeonCellIs(IsDungeonCell9, x, y)) {
    if (!FindWarp()) return StepNothing;
  } else if (DungeonCellIs(IsDungeonCell10, x, y) || DungeonCellIs(IsDungeonCell11, x, y)) {
    RevealTeleporter(x, y);  // a hidden one is found
    AnnounceWarpEntered(PickSpeaker());
    // If no teleport happens, the reveal and the message above still stand, but there is no sound
    // or save.
    if (!RandomTeleport()) return StepNothing;
  } else {
    return StepNothing;
  }
  PlayWarpSound();
  CenterFieldView();
  FieldAutoSave();
  return StepMovedAway;
}

int TrapCheck() {
  if (LocationKind != LocationDungeon) return StepNothing;
  const int x = g_SceneBlock.dungeonX;
  const int y = g_SceneBlock.dungeonY;
  const int kind = TrapKindAt(x, y);
  if (kind < 0) return StepNothing;
  // Revealing does not disarm: TrapKindAt also answers for found traps, so the same cell can
  // spring again.
  RevealTrap(x, y);
  const int speaker = PickSpeaker();
  AnnounceTrapSprung(speaker);
  static void (*const kTrapSounds[5])() = {PlayArrowTrapSound, PlayArrowTrapSound, PlayAlarmTrapSound,
                                           PlayExplosiveTrapSound, PlayPoisonGasSound};
  kTrapSounds[kind]();
  AnnounceTrapKind(speaker, kind);
  const DungeonRecord* d = CurrentDungeon();
  const int level = d != nullptr ? std::max(0, d->level) : 0;
  // Level 0 gives a spread of 4 (0 to 3 HP) and level 3 gives 10 (0 to 9 HP).
  const int spread = 2 * level + 4;
  bool harm = false;
  int result = StepNothing;
  if (kind == 0 || kind == 1) {
    const int count = PartyCount();
    // One member is struck, from slots 0 to count - 1; an empty party must not reach the modulo.
    const int slot = count > 0 ? Random() % count : 0;
    UnitRecord* unit = GetPartySlotUnit(slot);
    // A roll of 0 counts as a miss: no paralysis follows and the no-harm line is shown at the end.
    if (Hurt(unit, spread) > 0) {
      harm = true;
      if (kind == 1 && !IsUnitType245(unit)) {
        // The level goes in plus one, so a level 0 dungeon still passes 1.
        SetUnitStatus(unit, StatusParalysed, StatusDuration(level + 1, unit->working[ValStrength]));
        AnnounceStatus(unit, StatusParalysed);
      }
    }
  } else if (kind == 3 || kind == 4) {
    for (int s = 0; s < PartySlotCount; ++s) {
      UnitRecord* unit = GetPartySlotUnit(s);
      // Each member is rolled for separately, and the gas poisons only those who lost HP.
      if (Hurt(unit, spread) > 0) {
        harm = true;
        if (kind == 4) {
          SetUnitStatus(unit, StatusPoisoned, StatusDuration(level + 1, unit->working[ValStrength]));
          AnnounceStatus(unit, StatusPoisoned);
        }
      }
    }
  } else if (!AlarmForbidden()) {
    const int group = MakeAlarmGroup();
    if (group >= 0) {
      // Meeting the group counts as harm whatever the battle costs; it only suppresses the no-harm
      // line.
      harm = true;
      result = FightMapUnit(0, group, 0, 1, 0, 0);
    }
  }
  if (!harm) AnnounceNoHarm(speaker);
  // Leaves before the autosave, so a lost game is not saved here.
  if (result == StepGameOver || GameOverPending) return StepGameOver;
  FieldAutoSave();
  return result == StepPushed ? StepPushed : StepNothing;
}
