#pragma once
// Filling the sixteen battle units at the start of a battle or map scene
// from the party, the group met and the followers, and their first
// commands.

#include <cstdint>

struct UnitRecord;

// Party standing orders (the first byte of a member's formation block).
inline constexpr int StandingOrderNone = 0;
inline constexpr int StandingOrderAttack = 1;
inline constexpr int StandingOrderStandBy = 2;
inline constexpr int StandingOrderDefend = 3;
inline constexpr int StandingOrderGuard = 4;
inline constexpr int EventModeStill = 7;

// A unit as every set-up leaves it before its role's fields.
void MakeFreshUnit(int k, UnitRecord* fighter, std::uint8_t side);
// Marks k as caught in the smoke while the smoke lasts (and says so).
void MarkInSmoke(int k);
// Every marked unit drops its target and stands by.
void ClearSmokeOrders();

void SetUpBattleUnits(int battleKind);
void SetUpPartyUnits();
void SetUpGroupUnits();
void SetUpAllyUnits();
void BorrowLooks();

// The command of a standing order, 255 for none.
int StandingOrderCommand(int order);
void SetInitialCommands();
void SetGroupInitialCommands();
void SetAllyInitialCommands();
// The command a status or the fighter's nature forces, or 255.
int ForcedCommand(int k);
