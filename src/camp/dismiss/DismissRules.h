#pragma once
// The rules of sending a companion away, and the liking measure that decides
// whether a character joins the party (the party's average liking is the
// battle results' AverageLikingToParty).

// How a member answers being sent away.
enum DismissalResult : int {
  DismissRefused = 0,   // it likes the hero too much
  DismissPaid = 1,      // the party's gold covers its pay
  DismissTakesGear = 2, // gold short: it takes equipment instead
  DismissEmptyHanded = 3,
};

// A member refuses when its liking of the hero is at least this (after the
// liking lost for being asked).
inline constexpr int DismissRefusalLiking = 170;
inline constexpr int LikingLostForAsking = -10;
inline constexpr int LikingLostForGear = -10;
inline constexpr int LikingLostEmptyHanded = -20;
// The tavern recruits a character whose willingness reaches this.
inline constexpr int JoinThreshold = 100;

int DismissalOutcome(int partySlot);
// Everything the member has goes into the belongings; it is paid, takes the
// best armament or leaves with nothing, and leaves the party.
void CarryOutDismissal(int partySlot, int outcome);
// The hero's effective charm + liking - the character's effective charm + 20.
int JoinWillingness(int chara, int liking);

// The member's answer line for an outcome (before its speech style is
// applied); `refusal` replaces the three standard refusals when given.
const char* DismissalLine(int outcome, const char* refusal);
