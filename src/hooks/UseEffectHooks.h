#pragma once
// What a use of magic or an item outside battle asks of the field, the
// events and the story that are not built yet: the item trigger, the field
// effects of spells and items, the story-item place tests, the keys-and-locks
// questions and the return from the other world. Each stand-in answers
// "not taken" or "no effect" unless a test sets its answer.

#include <cstdint>
#include <string>

struct UnitRecord;

// Offers trigger 106 (an item was used: item number, user's party slot); 1
// when an event took it.
int PostTrigger106(int itemNumber, int userSlot);

// Detection of hidden places and things around the party.
void DetectAround(int power, UnitRecord* user);
// Every cell of the current dungeon floor shows its true type.
void RevealFloor();
// Path openings on the world map; 1 when a cell changed.
int OpenMountainPaths();
int OpenBlockedPaths();
int OpenPathsAround();
// Every sealed scroll of the belongings becomes usable; 1 when any was.
int UnsealAllScrolls();
// A summoned group appears beside the party: SummonMapUnit
// (field/life/MapUnitOps.h).
// Whether the story items 275-278 can be used where the party stands.
int CanUseTearHere();
int CanUseChaliceHere();
int CanUseHornHere();
int CanUseTownGemHere();
// Brings the party back from the trip to the other world; 1 when it did
// (the stand-in answers otherWorldReturnWorks).
int ReturnFromOtherWorld();

// 1 and the floor's lock number when the party stands on a locked door's cell.
int LockAheadNumber(int* outLock);
// The hint texts of a key (where its lock lies) and of a lock (where its key
// lies); speech markers still in them.
std::string KeyLockHint(int key);
std::string LockKeyHint(int lock);
inline constexpr const char* NoTargetText = "対象がない②。";

struct UseEffectAnswers {
  int trigger106Taken = 0;
  int pathsChanged = 0;      // what the three path openings answer
  int otherWorldReturnWorks = 0;
  int canUseTear = 0, canUseChalice = 0, canUseHorn = 0, canUseTownGem = 0;
  int lockAhead = -1;        // the lock number at the party's cell, -1 none
  std::string keyHint;        // the hint texts the stand-ins give ("" nothing said)
  std::string lockHint;
  // Counts and last arguments of the calls.
  int trigger106Calls = 0;
  int lastTrigger106Item = -1;
  int lastTrigger106Slot = -1;
  int detections = 0;
  int lastDetectPower = -1;
  int floorsRevealed = 0;
  int pathCalls = 0;
  int otherWorldReturns = 0;
};
extern UseEffectAnswers g_UseEffectAnswers;
