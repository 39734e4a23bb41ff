#pragma once
// Letters from companions who are not travelling with the party: letters
// about a quest that has just begun in their town, a spontaneous letter at
// most once a day, and the answers to letters the party sends from the inn.

#include <cstdint>

// The quest letter check, then (when it sent nothing) the spontaneous letter
// check; 1 when a letter was written. Called by the camp's sleep, the inn's
// rest and the field's step hook.
int CheckAwayMail();
// A letter from character `id` to the hero: immediate letters are queued
// with no delay, others with a random delay of two to five days. The
// letter's serial, -1 when none was written.
std::int32_t WriteCompanionLetter(int id, int immediate);
// The quest of `slot` has just begun (the event runtime).
void MarkNewQuestForLetters(int slot);
// 1 while the slot's new-quest flag is set.
int NewQuestFlag(int slot);
// A returned letter was read: its sender becomes unreachable by letters
// (every character 7-33 with the sender's unit serial) unless it is the
// companion who left for a quest or is still about; 1 when marked.
int MarkLetterRead(std::int32_t letter);
// Forgets the day the spontaneous check saw last (a new program run).
void ResetAwayMailDay();

// The letter kinds WriteCompanionLetter chooses among.
enum class CompanionLetterKind { Quest, Place, Advice, Diary };
// The kind of the last letter written (for the tests).
CompanionLetterKind LastCompanionLetterKind();
