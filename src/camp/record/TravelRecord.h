#pragma once
// The travel record (旅の記録): the running game's save slot from the camp:
// save now, load the slot again, rename the members (saved with the names),
// quit to the title and, deluxe edition, switch autosave on and off. Every
// save and load acts on its result: a failure is told and leaves the game as
// it was.

#include <array>
#include <cstdint>
#include <string>

#include "camp/screen/ScreenTaskBlock.h"

inline constexpr int RecordMenu = 0;
inline constexpr int RecordSave = 1;
inline constexpr int RecordLoad = 2;
inline constexpr int RecordRename = 3;
inline constexpr int RecordQuit = 4;
inline constexpr int RecordAutoSave = 5;  // deluxe edition only
inline constexpr int RecordLeave = 9;     // any state past RecordAutoSave ends the page

// Starts the task with EndSubScreen; 1 when it started. When the player
// quits to the title (or a load went wrong past the point of return) the
// block's Mode becomes 1.
int StartTravelRecord(ScreenTaskBlock* block);
void TravelRecordTask(std::uintptr_t block);
struct SaveFailure;

// The save blink, then SaveGame of the header's slot; SaveGame's result,
// why it failed in `failure`.
int SaveCurrentSlot(SaveFailure* failure = nullptr);
// The autosave switch: 1 becomes 0, anything else 1.
void ToggleAutoSave();

// The names being typed for the party slots ("" unchanged).
struct SlotLoadNotice;

using PendingNames = std::array<std::string, 5>;
// Puts the pending names into the members' units and saves; when the save
// fails the old names return. 1 when saved; else why in `failure`.
int SaveRenamedMembers(const PendingNames& pending, SaveFailure* failure = nullptr);
// Loads the header's slot: refused before anything changes when the slot
// does not read back whole. Returns 1 loaded, 0 refused (the game as it
// was), -1 failed after the reset (play cannot go on). What a load that took
// the slot has to tell the player goes into `notice`.
int LoadCurrentSlot(SlotLoadNotice* notice = nullptr);

inline constexpr const char* RecordTitleText = "旅の記録";
inline constexpr const char* SaveQuestion = "データをセーブしますか？";
inline constexpr const char* LoadQuestion = "データをロードしますか？";
inline constexpr const char* RenameCaption = "入力後に↓キーでカーソルを決定にあわせてEnterキーを押して下さい。 ";
inline constexpr const char* RenameSaveQuestion = "名前の変更を保存するためにデータをセーブしますか？";
inline constexpr const char* QuitQuestion = "ゲームを終了してタイトル画面へ戻りますか？";
inline constexpr const char* SavedText = "セーブしました。";
inline constexpr const char* LoadFailedText = "データをロードできませんでした。";
