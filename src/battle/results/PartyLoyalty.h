#pragma once
// Whether a member who got apart from the party in battle comes back: the
// member's average liking for the party and the loyalty roll.

// The average of character c's relations toward the other party members
// (integer division); 0 when c is the only member.
int AverageLikingToParty(int c);
// 1 when the member of character c parts from the party: with a liking of
// 100 or more one time in twenty, below that unless rand % 100 < (L - 5) / 2.
int RollMemberParts(int c);
