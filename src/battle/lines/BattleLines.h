#pragma once
// The lines party members say in battle, picked for a situation code from
// the speaker's traits, speech and state, and the speech bubble that shows
// them as a task of its own beside the fight. One bubble at a time: a new
// line replaces the one on screen.

#include <string>

#include "battle/lines/BattleLineRequest.h"

inline constexpr int FirstLineCode = 1;
inline constexpr int LastLineCode = 26;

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
