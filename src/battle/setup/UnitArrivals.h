#pragma once
// Units that join or leave during a battle: arrivals (calls for help,
// summons, splits, transformations, a story member's return), transfers
// between the party and the group, falls and walks off the field.

#include <cstdint>

struct UnitRecord;

// RunUnitArrivals kinds.
inline constexpr int ArrivalSplit = 1;
inline constexpr int ArrivalCallForHelp = 4;
inline constexpr int ArrivalSummon = 256;
inline constexpr int TransformEffect = 3280;
inline constexpr int SpecialQuestRevival = 3;
inline constexpr int SpecialQuestReturnPoint = 5;

// 1 when a fighter of the template was made in the slot (0 when the slot
// has no record to hold it).
int AddUnitInBattle(int templateNumber, int slot, int level);
int ReplaceUnitFighter(int templateNumber, int slot, int level);
void ResetUnitInPlace(int slot);
void AddGroupMemberUnit(int member);
int TransferUnitSlot(int slot, int* outNewSlot, int active);
void UnitFalls(int k, UnitRecord* record);
void UnitLeavesField(int k);
void ClearUnitPresence(int k);
void RemoveUnitFromBattle(int k);
void AfterHitTriggers(int k);
void RunUnitArrivals(int kind);
int TransformUnit(int k);
void ReturnRevivedMember();
// The first empty slot of [first, first + count), 255 when none.
int FirstEmptySlot(int first, int count);
