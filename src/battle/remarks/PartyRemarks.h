#pragma once
// What party members say in battle and what it does: they announce a
// withdrawal, hold back, call for help, promise to step in, thank a rescuer
// or healer, grieve or swear revenge, urge a comrade to fight or to flee and
// argue with the member who guards them. Many remarks also move relations
// or orders. The line itself is picked and shown by the speech bubble.
//
// Every remark takes battle slots; a speaker outside the party slots 0-4, or
// one that is absent, bound, asleep, in panic, drunk or charmed, says
// nothing.

#include <cstdint>

#include "battle/lines/BattleLines.h"  // the situation codes

// 1 when the unit is a present party unit 0-4 with no silencing status.
int CanSpeakInBattle(int k);
// The speaker's position in the party half of the present-slot lists (0 when
// not listed).
int PartyListPosition(int k);
// Fills the bubble request and says the line: 1 when a line was shown.
int SayRemark(int code, int speaker, int other);

void RemarkWithdraw(int k);
void RemarkDefend(int k);
// Every turn, for the acting member: the guarded member calls its guard or
// sends it to fight; waits for the bubbles.
void RemarkGuardExchange(int a);
// Guards the exchange sent to fight since the start of the program, for the
// battle driver's summary.
std::uint64_t GuardsSentToFight();
void RemarkAvenge(int speaker, int fallen);
void RemarkGrief(int speaker, int fallen);
void RemarkThanksHealed(int k);
void RemarkNotTheEnemy(int k);
void RemarkDefeatThisToo(int speaker, int actor);
void RemarkHealMeToo(int speaker, int caster);

int WantsHelp(int k);
void RemarkCallForHelp(int k);
// The healed unit thanks the caster who answered its call for support.
int ThankRescuer(int healed, int caster);
// An attack spell on a foe settles the caster's call for support.
void SettleSupportCall(int caster, int foe);
int WasRescued(int j, int fallenFoe);
int RemarkThanksForRescue(int actor, int fallenFoe);
int WillIntervene(int j, int comrade);
// 1 with *outRescuer when some member will step in for the comrade.
int FindRescuer(int comrade, int* outRescuer);
void RemarkIntervene(int rescuer, int comrade);
// The first spell slot 16-18 or scroll slot 19-23 of k that k can use and
// whose row aims at `toByte` from nobody: 1 with the slot (0-7) and the
// effect code.
int SelectSupportSpell(int k, int toByte, int* outSlot, int* outCode);
void RemarkUrgeToFight(int a);
void RemarkUrgeToFlee(int a);

// After an action of k: at most one of the call for help, the thanks for a
// rescue and the stepping in; 1 when one was made.
int RunActionRemarks(int k);
// The start of an actor's turn: urging to fight and to flee, then the guard
// exchange.
void RunTurnRemarks(int k);

// The turn loop's hand-shake with the bubble.
int IsRemarkShowing();
// 1 asks a showing bubble to close; 0 clears the request.
void SetRemarkStop(int stop);
