#pragma once
// A character who agreed to come along joins the party (the meeting's
// "加える" and the like).

// Puts the character into the next free party slot after the members' join
// reactions, clears its time stamp and sets its event, met and seen bits.
// 1 when it joined; 0 (nothing changed) for an unknown character, one
// already in the party, or a full party.
int AddJoiningCharacter(int id);

struct UnitRecord;

// A met monster that agreed to come along: a free character record is made
// from its unit and joins as above. The new character's id, or -1 (nothing
// changed) when no record is free or the party is full.
int AddJoiningUnit(const UnitRecord& unit);
