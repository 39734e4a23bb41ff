#pragma once
// What became of the royal family (records 2 to 6) by the story's end, as
// both the ending and the epilogues tell it.

// 1 when the member's epilogue tells of its death: the king and the queens
// killed (state 1/1), dead after their release (1/2) or of an illness
// (6/10); an heir (records 4 and 5) who shows its own face and fell on a
// journey (1/11, 1/12). 0 for any other record.
int FamilyMemberDied(int id);

// 1 when heir 4 or 5 shows its own face (its portrait is its own, not an
// alias's); 0 for any other record.
int HeirShowsOwnFace(int id);
