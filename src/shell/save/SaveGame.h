#pragma once
// Saving and loading a game: SaveGame writes every part of the running
// scenario into a slot, with the slot's summary, as one crash-safe set;
// LoadGame reads a slot back, replacing the live records only when every
// part was read and checked against the others; AutoSave and DeleteSlot
// (deluxe edition).
// Every operation accepts the slots 0-7 and, deluxe, the checkpoints 50-57;
// other numbers give 0 and touch nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "shell/save/SlotSet.h"

// Why a save failed, as the player is told it.
enum class SaveFailureCause {
  NoSpace,      // the disk or the quota is full
  FileTooLarge, // a file would pass the file-size limit
  CannotWrite,  // the save folder may not be written (permissions, a read-only disk)
  FolderTaken,  // another running copy of the game holds the save folder
  FolderMoved,  // the save folder's name no longer leads to the folder this copy holds
  Other,
};
struct SaveFailure {
  SaveFailureCause cause = SaveFailureCause::Other;
  int error = 0;    // the system's error number; 0 when no call of the system failed
  std::string why;  // what failed, as standard error was told
};

// flag 1: a scenario just made (the summary's hero name goes into the hero's
// unit; the summary is not counted; the new game's prologue joins the set and
// the slot's other files go); flag 0: the summary counts the save and takes
// the hero's name and level. The summary changes only with the set: 1 when
// the whole set is the slot's; else 0, with why in `failure`.
int SaveGame(int slot, int newScenario, SaveFailure* failure = nullptr);
// What a load that took the slot has to tell the player beside the game.
struct SlotLoadNotice {
  // Why the parts went into play without their checks (the slot's summary
  // file is missing, damaged or of the older form); empty when checked.
  std::string unchecked;
};
// What the player is told of a save that failed (by the save commands, the
// autosave and the checkpoint, and the ending's save).
inline constexpr const char* SaveFailedText = "セーブできませんでした。";
// The caption of a failed save: SaveFailedText and, on a second line, the
// cause the player can act on (the free space, the file-size limit, a
// read-only folder or disk, another copy, a save folder put in another's
// place), else the system's reason; the one line when no call of the
// system failed.
std::string SaveFailedCaption(const SaveFailure& failure);
// What the player is told of a load whose parts went in without their checks.
inline constexpr const char* UncheckedLoadText =
    "シナリオを読み込みましたが、\r\n"
    "データを確かめる情報がありませんでした。\r\n"
    "壊れていても気づけないおそれがあります。";
// 1 when every part was read and checked; else 0 with the records untouched
// and the reason on standard error. The game plays at the difficulty of the
// slot's own files, and the slot's summary takes what they say. A load
// without the parts' checks says so on standard error and in `notice`.
int LoadGame(int slot, SlotLoadNotice* notice = nullptr);
// Reads and checks every part of the slot as LoadGame does without putting
// anything in place: 1 when LoadGame would take the slot.
int CheckSlot(int slot);

// 1 when the system file (or the summaries it was rebuilt into, held in
// memory) and every part LoadGame reads exist.
int SlotExists(int slot);
// Why a slot that holds something (a summary naming a game, or any part) is
// not offered: its first missing part, or a folder in a part's place; empty
// when it is offered or holds nothing.
std::string SlotHiddenReason(int slot);
// Says SlotHiddenReason on standard error, once per slot and reason.
void ReportHiddenSlot(int slot);

// Deluxe edition only (the standard edition has no autosave, slot removal
// or preset priority events):
// Saves the current slot when no game over is pending and the autosave
// option is exactly 1: 1 saved, 0 no save was due, -1 the save failed (said
// on standard error; the caller tells the player, why in `failure`).
int AutoSave(SaveFailure* failure = nullptr);
// Removes the slot's part files 01c-20c and 99c and its summary (a missing
// one is skipped); 1 when none is left.
int DeleteSlot(int slot);
// Reads the slot's preset priority events (32 bytes) into the header's
// buffer; 1 when the file held exactly those.
int ReadPriorityEventPart(int slot);

// The images of every part of the running game, in the table's order; empty
// when a record cannot be written whole.
std::vector<SlotPartImage> EncodeSlotParts();
