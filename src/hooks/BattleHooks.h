#pragma once
// What the battle uses of its presentation and of the services around it
// that are not built yet: the command input's windows, sprites, poses,
// effects and sound cues, party remarks and advice, the magic of units
// acting on their own, the meeting menu, and the story
// and quest services of the field. Each stand-in does the least that keeps a
// battle correct and takes no frames, so a whole battle runs headless with
// every unit acting on its own. The layers that build them take the names
// over.

#include <cstdint>

// ReturnFromOtherWorld stands in the use effects' hooks.
#include "hooks/UseEffectHooks.h"
// The special quests' battle services (revived member, battle counter,
// return point, occurrence polling) are the field's.
#include "field/occurrence/Occurrences.h"

struct UnitRecord;
struct MeetingBlock;

// --- in-battle windows of the command input -------------------------------------------
// The cast-or-use window: the caller raises `running` and waits until it is
// 0, then reads the thing chosen (a spell's row number, a scroll's or item's
// serial; -1 cancelled) and its slot number (0-7: spells 0-2 and scrolls
// 3-7 of slots 16-23, items of slots 32-39).
inline constexpr int SpellItemKindMagic = 2;
inline constexpr int SpellItemKindItems = 3;
struct SpellItemRequest {
  std::int32_t chosen = -1;
  std::int32_t slot = 0;
  UnitRecord* member = nullptr;
  std::int32_t running = 0;
  std::uint8_t kind = SpellItemKindMagic;
};
// The stand-in chooses, in one frame, the first slot of the group whose
// spell or scroll the member can use now (or -1).
int StartSpellItemSelect(SpellItemRequest* request);
// The belongings check of a member: `running` until the player closes it;
// `switchRequest` set (with `member` changed) asks it to show another member.
struct BelongingsCheckRequest {
  UnitRecord* member = nullptr;
  std::int32_t switchRequest = 0;
  std::int32_t running = 0;
};
// The stand-in stays open until the cancel key (digit 9) or a right click.
int StartBelongingsCheck(BelongingsCheckRequest* request);

// --- the field's pictures and effects ------------------------------------------------------
void StopEffectAnimations();
void RestoreEffectSprites();
void HideEffectSprites();
// Shows a damage or recovery number on unit k; the number's task drops the
// unit's order one time in five (rand % 100 < 20) when it is done.
void ShowBattleNumber(int k, int value);

// --- remarks and advice --------------------------------------------------------------------
// A member standing in front of the leader remarks on it.
inline constexpr int RemarkKindStandsInFront = 8;
void PartyRemark(int kind, int speaker, int about);

// --- meeting ---------------------------------------------------------------------------------
// The meeting menu: the stand-in chooses to fight.
void StartMeetGroup(MeetingBlock* block);

// --- story and quests of the field -------------------------------------------------------------
// The story scene before the battles of kinds 10 (which 1) and 16 (which 2).
void RunBattleStoryScene(int which);
void AddJoiningCharacter(int id);
int OtherWorldTripState();
inline constexpr int OnOtherWorldTrip = 4;
// The running special quest (0 none) and its battle services.
int ActiveSpecialQuest();
void RestoreRevivedMember(int cell, UnitRecord* unit);
int IsQuestMember(int partySlot);
// The field's display state after a scene.
void ResetFieldDisplay();
