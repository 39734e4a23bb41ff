#pragma once
// How the party takes a companion joining or leaving: a member of the
// newcomer's group grows fonder of the hero, one who cannot stand the
// newcomer's kind grows cooler; a leaving companion turns both the other way.

// Relation points a reaction moves.
inline constexpr int MemberChangeReaction = 5;

// How a party member takes another character: 2 the member's rival is that
// character's template, 1 both share the member's group, else 0 (also when
// the member has neither a rival nor a group, or either has no unit).
inline constexpr int MatchRival = 2;
inline constexpr int MatchGroup = 1;
int MatchEquipKind(int partySlot, int charaId);

// Runs the reactions of the members after the leader; joining 1 when the
// character joins (it is not in the party yet), 0 when it has left.
void ReactToMemberChange(int chara, int joining);
