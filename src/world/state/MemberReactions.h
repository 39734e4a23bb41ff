#pragma once
// How the party takes a companion joining or leaving: a member of the
// newcomer's group grows fonder of the hero, one who cannot stand the
// newcomer's kind grows cooler; a leaving companion turns both the other way.

// Relation points a reaction moves.
inline constexpr int MemberChangeReaction = 5;

// Runs the reactions of the members after the leader; joining 1 when the
// character joins (it is not in the party yet), 0 when it has left.
void ReactToMemberChange(int chara, int joining);
