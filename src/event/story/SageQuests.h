#pragma once
// The special quests: the sage's offer in the first town, the quest weapons'
// hooks in equipment, battles and facilities, and the checks that bring
// each quest to its end. The scenes are in SageQuestScenes.h.

#include <cstdint>

#include "event/story/SageQuestServices.h"
#include "event/story/SageQuestState.h"

struct UnitRecord;

// Quest weapons (weapon-table numbers) and the quest's other items.
inline constexpr int SwordWeapon = 462;
inline constexpr int SpiritWeapon = 461;
inline constexpr int ScytheWeapon = 460;
inline constexpr int CrownWeapon = 464;
inline constexpr int FairyWeapon = 478;
inline constexpr int MasterSword = 463;
inline constexpr int SpiritGiftItem = 289;
inline constexpr int FirstDragonStone = 263;
inline constexpr int SageTemplate = 287;
inline constexpr int SwordMasterTemplate = 243;
inline constexpr int SpiritKnightTemplate = 244;
inline constexpr int ReaperTemplate = 245;
inline constexpr int DragonKingTemplate = 246;
inline constexpr int YoungDragonTemplate = 228;
inline constexpr int FairyHeroTemplate = 249;

// The quest weapon of a type (0 for none).
int QuestWeaponOf(int type);

// --- new game and the offer ---------------------------------------------------------
// Resets the record, places the sage in the first town and makes his unit.
void SetUpSpecialQuests();
// The sage's cell in the first town (a cell outside the town gives its
// entry cell) and his unit.
void SageCell(int* x, int* y, const UnitRecord** unit);
// A walkable cell of the town with four walkable neighbours, drawn a bounded
// number of times; then the first such cell in row order; with none the
// town's entry cell.
void DrawOpenTownCell(int town, int* x, int* y);
// No quest active or done, the hero at most level 4, the party on the
// sage's cell in the first town.
int SpecialOfferDue();
// The choice of the offer (1-5 a quest, anything else declines): gives the
// weapon and starts the quest; 0 when the weapon found no room (declined).
int ChooseSpecialQuest(int choice);

// --- equipment ------------------------------------------------------------------------
void QuestUnequipHook(int partySlot, std::int32_t serial);
// After a weapon swap (swapped 1) or its undo (0).
void QuestWeaponRefresh(UnitRecord* unit, int swapped);
// A character sent away gives his quest weapon back; its serial or -1.
std::int32_t TakeBackQuestWeapon(int id);

// --- the sword -------------------------------------------------------------------------
// After every step: chooses or forgets the companion, sends letters; 1 when
// the departure scene is due (the companion reached level 5).
int SwordStep();
// The companion leaves on his journey (the scene's effect).
void SwordDeparture();
// The party wrote to him at the inn.
void QuestLetterSent(int id);
// A letter was read: the invitation starts the ten days.
void QuestLetterRead(std::int32_t serial);
// In the meeting town's tavern at stage 10: 1 when he waits there.
int SwordReunionDue(int town);
// The reunion's answer: yes joins him with the master sword, no loses him.
void SwordReunion(int joins);

// --- the spirits, the scythe, the crown -----------------------------------------------------
int SpiritsDue();
void SpiritTransform();
// The reaper's chance in percent for the bearer now (0 when he cannot turn).
int ReaperChance();
int ReaperFires();
void ReaperTransform();
int DragonGuardianFor(int background);
int DragonStoneFor(int foeTemplate);
void DragonStoneHandedOut(int number);
int DragonDue();
void DragonTransform();

// --- the fairies -------------------------------------------------------------------------
int FairyFor(int terrain);
int FairyCourtDue();
void FairyDeparture();
int AtQuestReturnPoint();
// The new name of the fairies' hero: the part of the old name after its
// first full-width space, the whole name when there is none.
void FairyHeroName(const char* oldName, char* out, int size);
// The return scene's end: joins (1) or leaves for good (0); the quest ends.
void FairyReturnEnd(int joins);

