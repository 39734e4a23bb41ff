#pragma once
// The lines party members say in battle, picked for a situation code from
// the speaker's traits, speech and state, and the speech bubble that shows
// them as a task of its own beside the fight. One bubble at a time: a new
// line replaces the one on screen.

#include <string>

#include "battle/lines/BattleLineRequest.h"

// Situation codes: what a member remarks on (23 has no line).
inline constexpr int RemarkCallForHelpCode = 1;
inline constexpr int RemarkThanksCode = 2;
inline constexpr int RemarkInterveneCode = 3;
inline constexpr int RemarkUrgeFightCode = 4;
inline constexpr int RemarkUrgeFleeCode = 5;
inline constexpr int RemarkAmbushWakeCode = 6;      // an ambush while the party sleeps
inline constexpr int RemarkAmbushCode = 7;
inline constexpr int RemarkEnemySightedCode = 8;
inline constexpr int RemarkSameFoeCode = 9;          // the one met before
inline constexpr int RemarkSameFoesCode = 10;        // the group met before
inline constexpr int RemarkPursuedCode = 11;
inline constexpr int RemarkEncounterCode = 12;       // met something that may not be hostile
inline constexpr int RemarkWakeUpCode = 13;
inline constexpr int RemarkNothingHappensCode = 14;
inline constexpr int RemarkAvengeCode = 15;
inline constexpr int RemarkGriefCode = 16;
inline constexpr int RemarkThanksHealedCode = 17;
inline constexpr int RemarkNotTheEnemyCode = 18;
inline constexpr int RemarkDefeatThisTooCode = 19;
inline constexpr int RemarkHealMeTooCode = 20;
inline constexpr int RemarkWithdrawCode = 21;
inline constexpr int RemarkDefendCode = 22;
inline constexpr int RemarkGuardCalledCode = 24;
inline constexpr int RemarkGuardSentCode = 25;
inline constexpr int RemarkGuardAnswerCode = 26;
inline constexpr int FirstLineCode = RemarkCallForHelpCode;
inline constexpr int LastLineCode = RemarkGuardAnswerCode;

// The line for the code (UTF-8 in source, CP932 at run time) in *out, with
// *outExpand 1 when the speaker's speech style is to be applied. 0 when the
// code has no line for this speaker.
int PickBattleLine(int code, const UnitRecord* speaker, const UnitRecord* other, std::string* out, int* outExpand);
int HasBattleLine(const BattleLineRequest* request);
// Shows the line of the request: in the running bubble, or in a new one.
// 0 when there is no line.
int SayBattleLine(BattleLineRequest* request);
// Shows the request's line at once in the running bubble.
void UpdateBattleLine(BattleLineRequest* request);
// The text the bubble shows for the request (picked and expanded), empty
// when none; *outSpeaker the position the window is placed for.
std::string BattleLineText(const BattleLineRequest* request, int* outPosition);
