#pragma once
// Navigation: a field code turned into movement on the world map, in a town
// or on a dungeon floor, and the cell tests and changes the field uses. The
// party's position lives in the scene block (SceneWords.h); every
// operation here reads and writes it there.

#include <cstdint>

#include "world/state/PlaceQueries.h"
#include "world/state/SceneWords.h"
#include "world/records/TownRecord.h"  // the town types

struct DungeonRecord;
struct FloorRecord;
struct TownRecord;

// The step of each facing: 0 west, 1 north, 2 east, 3 south.
inline constexpr int FacingDx[4] = {-1, 0, 1, 0};
inline constexpr int FacingDy[4] = {0, -1, 0, 1};
// Step delta of a facing, clamped so that it never leaves a w x h map from
// (x, y).
void StepDelta(int facing, int x, int y, int w, int h, int& dx, int& dy);

// --- World map ---------------------------------------------------------------
void WorldMoveInput(int code);
void WorldStep(int facing);
// Puts the party on a world cell and notes the town or dungeon standing there.
void StandOnWorldCell(int x, int y);
int WorldEnter(int code);
void WorldStepDelta(int& dx, int& dy);
int IsWorldCellPassable(int x, int y);
void DiscoverTown(int t);
void DiscoverDungeon(int d);
// The wandering town: town count - 2, moving while its type is 3 to 6.
int WanderingTownIndex();
int IsMovingTown(int t);
int OpenMountainLook(int x, int y);
int OpenBlockedLook(int x, int y);
int SetPathLook37(int x, int y);
int SetPathLook38(int x, int y);

// World looks.
inline constexpr int LookPath37 = 37;
inline constexpr int LookPath38 = 38;
inline constexpr int LookCastleTown = 40;
inline constexpr int LookTown = 41;
inline constexpr int LookDungeon = 42;
inline constexpr int LookRuins = 43;
inline constexpr int LookTower = 44;
inline constexpr int LookOpened = 45;
inline constexpr int LookMonthTown = 46;
// Blocked world tiles.
inline constexpr int TileMountainFirst = 49;
inline constexpr int TileMountainLast = 64;
inline constexpr int TileBlockedFirst = 65;
inline constexpr int TileBlockedLast = 119;
// Site flags and the story dungeon guarded by the riddle and the stone.
inline constexpr int SiteFlagRiddle = 241;
inline constexpr int SiteFlagSealedStone = 5;
inline constexpr int GuardedDungeon = 7;

// --- Town --------------------------------------------------------------------
// CurrentTownIndex and PartyWorldCell: SceneWords.h.
void TownMoveInput(int code);
void TownStep(int facing);
int TownAct(int code);
void EnterTown(int t);
int BuildingIndexAt(int x, int y);
int BuildingKindAt(int i);
// After the audience: the party in the hall below its door (deluxe: one row
// below the first hall door cell; standard: the hall cell (15, 6), or the
// entrance when the town has no hall door or that cell is not walkable).
// 1 when the town has a hall door.
int PlaceAtTownGate();
void PlaceBelowFirstDoor4();
int TownLabyrinthAt(int x, int y, int* dungeon);
int RevealTownChest(int x, int y);
int OpenTownChest(int x, int y);
int RevealLabyrinthEntrance(int x, int y);

// Building kinds (the facility bits EnterFacility switches on).
inline constexpr int BuildingInn1 = 1;
inline constexpr int BuildingInn2 = 2;
inline constexpr int BuildingStore4 = 4;
inline constexpr int BuildingStore8 = 8;
inline constexpr int BuildingTavern = 16;
inline constexpr int BuildingMagicHouse = 32;
inline constexpr int BuildingTemple = 64;
inline constexpr int BuildingAudienceHall = 128;

// --- Dungeon -----------------------------------------------------------------
void DungeonMoveInput(int code);
void DungeonStep(int facing);
int DungeonStairsAct(int code);
void EnterDungeon(int d);
// The party onto floor f of the current dungeon, at its stairs onward, its
// stairs back or its shaft cell.
void ChangeFloor(int f);
void ChangeFloorToOnward(int f);
void ChangeFloorToBack(int f);
void ChangeFloorToShaft(int f);
void FallToNextFloor();
int FindWarp();
// Sends the party to a random floor and floor cell of the dungeon, away
// from the part behind a locked door; 0 (the party stays) when the drawn
// floor has no such cell.
int RandomTeleport();
int WarpKindAt(int x, int y);
int DungeonCellAt(int x, int y);
// A cell test of the model (IsDungeonCell2Or4, ...) of (x, y) on the
// party's floor.
int DungeonCellIs(int (*test)(int n, int f, int x, int y), int x, int y);
// A chest not yet opened (64, 80 or 96).
int IsClosedChestCell(int x, int y);
// The grade (0-4) of the hidden trap (16-20) or the found trap (21-25) on
// (x, y) of the party's floor; -1 for any other cell.
int HiddenTrapGradeAt(int x, int y);
int FoundTrapGradeAt(int x, int y);
int RevealTeleporter(int x, int y);
int RevealTrap(int x, int y);
int RevealPit(int x, int y);
int OpenChest(int x, int y);
int OpenPassageCell(int x, int y);
int FinishPassageCell(int x, int y);
int IsLockedDoorCell(int x, int y, int facing);
int FloorLock();
int HasKeyForLock(int lock);
void OpenLocksOfKey(int key);
int IsDungeonCellPassable(int x, int y);
// Puts the party back on a cell of the map when it stands off it.
void KeepPartyOnMap();

// The lock lines (after the key's name).
inline constexpr const char* LockedLine = "の錠が下りている②。";
inline constexpr const char* UnlockedLine = "の鍵で扉が開いた②！";
