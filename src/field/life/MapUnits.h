#pragma once
// Map units: the encounter groups that stand on the world map and in
// dungeons, how they move, spawn and vanish, and what touching one does.

#include <cstdint>

#include "world/groups/EncounterGroup.h"
#include "battle/request/BattleRequest.h"
#include "field/life/MapUnitOps.h"

// Map-unit ids (the group's first word).
inline constexpr std::int32_t UnitIdMonster = 16;
inline constexpr std::int32_t UnitIdGuardian48 = 48;
inline constexpr std::int32_t UnitIdGuardian49 = 49;
inline constexpr std::int32_t UnitIdTalking = 64;
inline constexpr std::int32_t UnitIdCharacter = 81;
// Kind bytes.
inline constexpr std::uint8_t UnitKindNeverSurprises = 1;
inline constexpr std::uint8_t UnitKindNightOnly = 2;
inline constexpr std::uint8_t UnitKindScripted = 3;
// Movement states.
inline constexpr std::int32_t UnitStill = 0;
inline constexpr std::int32_t UnitRoaming = 1;
inline constexpr std::int32_t UnitChasing = 2;

// Chances, per cent.
inline constexpr int UnitVanishChance = 20;
inline constexpr int UnitChaseChance = 10;
inline constexpr int UnitStayChance = 20;
inline constexpr int SpawnChance = 15;
inline constexpr int SpawnChanceWarded = 7;
inline constexpr int WanderingCharaChance = 15;
inline constexpr int AmbushRollThreshold = 95;
inline constexpr int AmbushTries = 25;
inline constexpr int AlarmGroupTries = 5;
// Surprise, per mille.
inline constexpr int SurpriseLow = 15;
inline constexpr int SurpriseHigh = 30;

// The group fields the field uses under their field names.
inline std::int32_t& UnitMovement(EncounterGroup& g) { return g.approach; }
inline std::int32_t& UnitFacing(EncounterGroup& g) { return g.side; }
inline std::int32_t& UnitBattlesFought(EncounterGroup& g) { return g.fieldFlag; }

// --- the list on the map ------------------------------------------------------
// 1 when a unit stands on (x, y); its index goes to *index.
int MapUnitAtCell(int x, int y, int* index);
// Removes the units with bad counts or positions off the map (a save's
// groups are read as they were written).
void DropBrokenMapUnits();
void MoveMapUnits();
// 1 when a unit was made next to the party; its index to *index.
int SpawnMapUnit(int* index);
// A group made at the party's cell (its index, -1 when none could be made).
int MakeGroupAtParty(std::int32_t id);

// --- contact ----------------------------------------------------------------------
int ContactCheck();
int MoveUnitsAndContact();
// What the touched unit turns out to be; 0 when there is no contact.
int ResolveContact(int index);
// A wandering character fitting the place (an id 7-33), or -1.
int PickWanderingCharacter();
// The terrain kind (matched with home-terrain bytes) and the background
// index (matched by template lists) of the party's place.
struct WanderingPlaceKind {
  int terrain;
  int background;
};
WanderingPlaceKind WanderingPlace();
int SurpriseTest(const EncounterGroup& group);

// --- battles and meetings -------------------------------------------------------
// The step result: 2 (pushed) only when the party fled and was moved to a
// neighbouring cell, so that the step checks never run again on the cell
// the battle was fought on. *outcome (when given) the battle's outcome.
int FightMapUnit(int surprise, int index, int touched, int removeAfter, int silent, int campAmbush,
                 std::uint8_t* outcome = nullptr);
int MeetMapUnit(int index);
// After a withdrawal (outcome 16) the party faces the escape side (0 north,
// 1 west, 2 east, 3 south) and moves one cell that way when that cell can
// be walked on; a battle broken off is left by no side, and the party
// withdraws the way it came, to the cell behind it. 1 when it moved.
int FleeStep(const BattleRequest& request);
// 1 when the hero fell (game over or the return home was set off).
int ApplyMemberResults(const BattleRequest& request, int battleKind);
void UpdateGroupAfterBattle(int index, const BattleRequest& request);
// What a battle won or fled from brings: the experience with its level-ups,
// the gold and the loose items its foes left. Runs in a task (it shows and
// waits).
void AwardBattleRewards(const BattleRequest& request);
// The next FightMapUnit fights with this battle kind (the guarded chest).
void ForceNextBattleKind(int kind);
// A member leaving for home: out of the party, stamped, sent home, its items
// given up (deluxe: in the second world it only waits there).
void SendMemberHome(int id);

// --- special groups ----------------------------------------------------------------
// The guardians; 1 when placed now or already there.
int PlaceGuardian48();
int PlaceGuardian49();
// The group of the alarm trap: up to five tries to avoid a listed monster.
int MakeAlarmGroup();

