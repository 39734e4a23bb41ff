#pragma once
// The map units as the rest of the game calls them: clearing the list, the
// camp's ambush, the summoned unit, the letter bird and the encounter ward.
// (MapUnits.h holds the rest, on the group records.)

void ClearMapUnits();
// Every night-only unit leaves the map.
void RemoveNightUnits();
int EncounterWard();
int SummonedUnitWaiting();
// A summoned unit at the party's cell (a wandering character or a talking
// kind); 1 when one waits to be met.
int SummonMapUnit();
void MeetSummonedUnit();
int AmbushPending();
void SetAmbushPending(int pending);
// Rolled during the camp's rest: 1 when an ambush group waits.
int CampAmbushRoll();
void FightAmbushGroup();
void BirdLetterDelivery(int letter);
int CompanionLeaveCheck();
// A fallen member leaves the party and stays at the party's place: the world
// cell with its block's class, the dungeon floor and cell, or the town and
// cell (deluxe: in the second world it only waits there).
void LeaveMemberHere(int id);
// The character met in the last battle stays at the party's place.
void LeaveGuestHere(int id);

// What the field-life counters say (tests read them).
struct FieldLifeCounters {
  int afterMoves = 0;
  int mapUnitClears = 0;
  int nightRemovals = 0;
};
extern FieldLifeCounters g_FieldLifeCounters;
