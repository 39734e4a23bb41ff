#pragma once
// The field effects of magic and items used outside battle (the camp's use
// screen picks the operation by the spell's category code or the item's
// number): detection, the revealed floor, path openings on the world map, the
// unsealed scrolls, the place tests of the story items 275-278, the
// key-and-lock hints, and the field commands that follow a use.

#include <string>

struct UnitRecord;

// Category 244: every town and dungeon (world map), hidden chest or
// labyrinth entrance (town) or hidden thing (dungeon) in the view window is
// found with chance rand % 600 (dungeon: 500) < power; the user's party slot
// announces it.
void DetectAround(int power, UnitRecord* user);
// Category 250: every cell of the current floor shows its true type.
void RevealFloor();
// Categories 252, 253, 254: the looks of the four neighbours (mountains,
// blocked tiles) or of the 3 x 3 around the party (path look 37) on the
// world map; 1 when any cell changed.
int OpenMountainPaths();
int OpenBlockedPaths();
int OpenPathsAround();
// Category 247 and the temple: every sealed scroll of the belongings becomes
// usable; 1 when any was sealed.
int UnsealAllScrolls();

// Whether the story items 275 (the tear), 276 (the chalice), 277 (the horn)
// and 278 (the town gem) act where the party stands.
int CanUseTearHere();
int CanUseChaliceHere();
int CanUseHornHere();
int CanUseTownGemHere();
// Item 261: a group is called up beside the party; 1 when one came.
int SummonByItem();

// 1 and the floor's lock number when the cell ahead of the party in a
// dungeon is a locked door.
int LockAheadNumber(int* outLock);
// Where the locks a key opens lie, and where the key of a lock lies (or that
// a held key opens it); speech markers still in them.
std::string KeyLockHint(int key);
std::string LockKeyHint(int lock);
inline constexpr const char* NoTargetText = "対象がない②。";

// Field commands the field runs after the camp has closed: the tear's
// rainbow bridge (pending 275), the town gem's town (pending 278) and the
// ferry's step onto the far shore.
void PendingTearPath();
void PendingTownGem();
void StepForward();
// Pending command 275 or 278, as the field dispatches them.
void RunFieldEffect(int code);
// The camp's summoning item (code 261) when no unit came: the user (party
// slot `member`) says that nothing happens here; returns when the line is
// done. An empty slot says nothing.
void CompanionRemarkFromField(int member);
// The camp's key hint (code 220): the member says where the chosen key's
// locks or the chosen lock's key lie (choice: key number, 1000 + lock number,
// -1 nothing chosen); returns when the line is done.
void TellKeyHintFromField(int member, int choice);
