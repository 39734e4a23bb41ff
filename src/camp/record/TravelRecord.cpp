/*
 * Runs the camp page that saves, reloads, renames, quits and switches autosave. TravelRecordTask
 * is a state machine on SubScreenState: the menu's pick is itself the next state, and each action
 * puts the state back to RecordMenu or ends the page with RecordLeave. RenamePage runs a second
 * machine on SubScreenInnerState inside it and gathers names in a PendingNames before anything
 * touches the units. Saves made by hand pass through SaveCurrentSlot, which uses the slot number
 * in g_GameHeader, so that number has to survive a load. Quitting is reported to the camp through
 * the task block's Mode.
 */
#include "camp/record/TravelRecord.h"

#include <algorithm>
#include <cstring>

#include "camp/pages/OptionPick.h"
#include "camp/screen/CampTitle.h"
#include "camp/screen/CampWords.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/SpriteHandle.h"
#include "engine/input/InputDevice.h"
#include "world/state/SceneWords.h"
#include "engine/sound/SoundSystem.h"
#include "field/life/MapUnitOps.h"
#include "field/view/FieldView.h"
#include "world/records/GameHeader.h"
#include "world/state/OptionValues.h"
#include "shell/PersistentData.h"
#include "shell/making/TextEntry.h"
#include "shell/save/SaveGame.h"
#include "ui/caption/CaptionWindow.h"
#include "ui/common/Cp932Text.h"
#include "ui/common/KeyString.h"
#include "ui/menu/MenuCells.h"
#include "ui/menu/MenuTable.h"
#include "ui/menu/PartyMemberMenu.h"
#include "ui/menu/MenuTypes.h"
#include "ui/menu/MenuWaits.h"
#include "ui/message/MessageKinds.h"
#include "ui/message/MessageWindow.h"
#include "world/records/CharaRecord.h"
#include "world/state/Party.h"

namespace {

constexpr int AutoSaveLabelX = 640;
constexpr int LabelY = 256;
constexpr int RecordLabelPriority = 5000;
constexpr int BlinkX = 496;
constexpr int BlinkY = 128;
constexpr int BlinkTimes = 3;
constexpr int BlinkFrames = 5;
constexpr int EntryX = 30;
constexpr int EntryY = 194;
constexpr int InnerList = 0;
constexpr int InnerType = 1;
constexpr int InnerSave = 2;
constexpr int InnerLeaveRecord = 3;

// A result told in the caption bar of the page's questions, clear of the
// member panel's figures below it.
void Tell(const char* text) {
  CaptionWindow(text, 0, 0);
  WaitForKey(GetMessageWaitFrames(), 0, 0, CaptionLastTile());
  CloseCaptionWindow();
}

// The question of a page with its "do it" row (1) and "取消" (9); 1 or 9.
int AskDoOrCancel(const char* question, const char* doText) {
  const MenuTable menu{ColumnRow(1, doText), ColumnRow(9, "取消")};
  // The caption is still open when this returns; each caller closes it, whichever answer comes
  // back.
  CaptionWindow(question, 0, 0);
  const int pick = PickOption(menu);
  return pick;
}

// The row text of the confirmed choice blinks three times.
void Blink(const char* text) {
  SpriteHandle* sprite = nullptr;
  CreateSprite(&sprite);
  const int length = static_cast<int>(std::strlen(text));
  // Three rounds of 5 frames in each font hold the caller for 30 frames.
  for (int i = 0; i < BlinkTimes; ++i) {
    SetSpriteTextAt(sprite, HoverFont, text, length, BlinkX, BlinkY);
    SetSpritePriority(sprite, RecordLabelPriority);
    WaitFrames(BlinkFrames);
    SetSpriteTextAt(sprite, RowFont, text, length, BlinkX, BlinkY);
    WaitFrames(BlinkFrames);
  }
  DestroySprite(&sprite);
}

// Points into the unit's own record, or at "" for an unused slot, so callers need no null test.
// MemberNameText makes a copy that later writes to the record do not change.
const char* MemberName(int slot) {
  const UnitRecord* u = IsPartySlotUsed(slot) ? GetPartyUnit(slot) : nullptr;
  return u != nullptr ? u->name : "";
}

std::string MemberNameText(int slot) { return std::string(FieldText(MemberName(slot), NameSize)); }

// ---- The menu -------------------------------------------------------------------

int ChooseRecordMenu() {
  SpriteHandle* label = nullptr;
  if constexpr (HasAutoSave) {
    CreateSprite(&label);
    const char* text = OptionAutoSave() ? "ＯＮ" : "ＯＦＦ";
    // The label is made anew on each call, so it shows the new setting when the task comes back
    // here after ToggleAutoSave.
    SetSpriteTextAt(label, RowFont, text, static_cast<int>(std::strlen(text)), AutoSaveLabelX, LabelY);
    SetSpritePriority(label, RecordLabelPriority);
  }
  // The standard edition has no autosave.
  MenuTable menu{Starting(ColumnRow(1, "セーブ"), RecordSave),
                 Starting(ColumnRow(2, "ロード"), RecordLoad),
                 Starting(ColumnRow(3, "名前の変更"), RecordRename),
                 Starting(ColumnRow(4, "ゲーム終了"), RecordQuit),
                 Starting(ColumnRow(5, "オートセーブ"), RecordAutoSave),
                 Starting(ColumnRow(9, "戻る"), RecordLeave)};
  menu.SetShown(5, HasAutoSave);
  // PickOption gives the row's digit and Starts turns it into the state stored with that row, so
  // the caller can assign the result straight to SubScreenState.
  const int starts = menu.Starts(PickOption(menu));
  DestroySprite(&label);
  return starts;
}

// ---- Rename ---------------------------------------------------------------------

void RenamePage() {
  // Typed names live here until the save, with "" for an unchanged member. Leaving through "取消"
  // therefore drops them without having touched a unit, and a refused or failed save returns to
  // the list with them still in place.
  PendingNames pending;
  SubScreenInnerState = InnerList;
  int member = 0;
  while (SubScreenInnerState != InnerLeaveRecord) {
    switch (SubScreenInnerState) {
      case InnerList: {
        // The names as they will be, "決定" once one is changed.
        MenuTable menu = PartyMemberMenu("取消");
        bool anyPending = false;
        for (int s = 0; s < PartySlotCount; ++s) {
          if (!IsPartySlotUsed(s)) continue;
          const std::string& typed = pending[static_cast<std::size_t>(s)];
          menu.SetText(s + 1, typed.empty() ? MemberNameText(s).c_str() : typed.c_str());
          anyPending = anyPending || !typed.empty();
        }
        menu.Add({.key = 0, .pos = {450, 378}, .text = "決定", .offered = anyPending});
        const int pick = PickOption(menu);
        // Row digits are the slot plus 1, which leaves 0 free for "決定"; a pick that is neither
        // leaves the page.
        if (pick >= 1 && pick <= PartySlotCount) {
          member = pick;
          SubScreenInnerState = InnerType;
        } else {
          SubScreenInnerState = pick == 0 ? InnerSave : InnerLeaveRecord;
        }
        break;
      }
      case InnerType: {
        const int slot = member - 1;
        auto& entry = pending[static_cast<std::size_t>(slot)];
        // A member picked a second time starts from the name typed before, not from the one in the
        // record.
        const std::string start = entry.empty() ? MemberNameText(slot) : entry;
        char typed[TextEntryMaxBytes + 1] = {};
        CaptionWindow(RenameCaption, 0, 0);
        TextEntry(typed, EntryX, EntryY, 0, start.c_str());
        ClearTextEntrySprites();
        CloseCaptionWindow();
        const std::string name(FieldText(typed, sizeof typed));
        // Typing the recorded name again counts as no change. If "A" was changed to "B" and is now
        // typed as "A", the entry goes back to "" and "決定" is no longer offered on its account. An
        // emptied entry is also stored as "", so a member cannot be renamed to nothing.
        entry = name == MemberNameText(slot) ? std::string() : name;
        SubScreenInnerState = InnerList;
        break;
      }
      case InnerSave:
        if (AskDoOrCancel(RenameSaveQuestion, "セーブする") == 1) {
          CloseCaptionWindow();
          if (SaveFailure failure; SaveRenamedMembers(pending, &failure)) {
            Tell(SavedText);
            SubScreenInnerState = InnerLeaveRecord;
          } else {
            Tell(SaveFailedCaption(failure).c_str());
            SubScreenInnerState = InnerList;
          }
        } else {
          CloseCaptionWindow();
          SubScreenInnerState = InnerList;
        }
        break;
      default: SubScreenInnerState = InnerLeaveRecord; break;
    }
  }
  // The outer state is still RecordRename here; left so, the task would open this page again at
  // once.
  SubScreenState = RecordMenu;
  SubScreenInnerState = 0;
}

// The options a loaded slot carries act at once.
void ApplyLoadedOptions() {
  SetMouseSpeed(OptionMousePreset());
  // The mute calls take 1 for silence, so the "on" options go in inverted.
  MuteMusic(OptionMusicOn() ? 0 : 1);
  MuteEffects(OptionEffectsOn() ? 0 : 1);
}

}  // namespace

int SaveCurrentSlot(SaveFailure* failure) {
  Blink("セーブする");
  return SaveGame(g_GameHeader.slotNumber, 0, failure);
}

void ToggleAutoSave() {
#if defined(ORV_EDITION_DELUXE)
  // This changes the running game's header and nothing else; the choice reaches the slot with the
  // next save.
  g_GameHeader.autoSave = g_GameHeader.autoSave == 1 ? 0 : 1;
#endif
}

// The save writes what the records hold, so the names have to go into the units before it and be
// taken out again if it fails.
int SaveRenamedMembers(const PendingNames& pending, SaveFailure* failure) {
  char old[PartySlotCount][NameSize] = {};
  for (int s = 0; s < PartySlotCount; ++s) {
    UnitRecord* u = IsPartySlotUsed(s) ? GetPartyUnit(s) : nullptr;
    if (u == nullptr) continue;
    // The old name is kept before the test for a pending one, because the way back below rewrites
    // every present member. Kept later, an unchanged member would get the zeros of `old` as a
    // name.
    std::memcpy(old[s], u->name, NameSize);
    const std::string& name = pending[static_cast<std::size_t>(s)];
    if (name.empty()) continue;
    // Clearing first removes the tail of a longer old name: "X" over "ABC" would otherwise read
    // "XBC". Copying at most NameSize - 1 bytes leaves the last byte zero.
    std::memset(u->name, 0, NameSize);
    std::memcpy(u->name, name.data(), std::min<std::size_t>(name.size(), NameSize - 1));
  }
  if (SaveCurrentSlot(failure)) return 1;
  for (int s = 0; s < PartySlotCount; ++s) {
    UnitRecord* u = IsPartySlotUsed(s) ? GetPartyUnit(s) : nullptr;
    if (u != nullptr) std::memcpy(u->name, old[s], NameSize);
  }
  return 0;
}

int LoadCurrentSlot(SlotLoadNotice* notice) {
  const int slot = g_GameHeader.slotNumber;
  // A slot that does not read back whole is refused while the game stands.
  if (!CheckSlot(slot)) return 0;
  // From here the running game is gone, so a failure below can no longer be answered with 0. The
  // slot number is carried over the reset in `slot`, since LoadGame and later saves need it.
  FullReset();
  g_GameHeader.slotNumber = slot;
  if (!LoadGame(slot, notice)) return -1;
  // The option values come from the slot, so this has to follow LoadGame.
  ApplyLoadedOptions();
  CenterFieldView();
  ClearMapUnits();
  if constexpr (IsDeluxe) CurrentScene = SceneCovered;
  return 1;
}

void TravelRecordTask(std::uintptr_t argument) {
  auto* block = reinterpret_cast<ScreenTaskBlock*>(argument);
  SetCampTitle(CampTitleCell, RecordTitleText);
  SubScreenState = RecordMenu;
  SubScreenInnerState = 0;
  bool quit = false;
  // RecordLeave is 9, past RecordAutoSave at 5, and so ends the loop without a case of its own.
  while (SubScreenState >= RecordMenu && SubScreenState <= RecordAutoSave) {
    switch (SubScreenState) {
      case RecordMenu: SubScreenState = ChooseRecordMenu(); break;
      case RecordSave: {
        const int answer = AskDoOrCancel(SaveQuestion, "セーブする");
        CloseCaptionWindow();
        if (answer == 1) {
          SaveFailure failure;
          // The caption's temporary string lives until the whole Tell call is over, so its c_str()
          // stays valid while the text is shown. `failure` is read just when the save returned 0.
          Tell(SaveCurrentSlot(&failure) ? SavedText : SaveFailedCaption(failure).c_str());
        }
        SubScreenState = RecordMenu;
        break;
      }
      case RecordLoad: {
        const int answer = AskDoOrCancel(LoadQuestion, "ロードする");
        CloseCaptionWindow();
        // Set before the answer is looked at, so that a refusal, a success and a refused slot all
        // lead back to the menu; the failure after the reset overrides it below.
        SubScreenState = RecordMenu;
        if (answer != 1) break;
        Blink("ロードする");
        SlotLoadNotice notice;
        const int loaded = LoadCurrentSlot(&notice);
        if (loaded > 0 && !notice.unchecked.empty()) {
          // Parts that went in without their checks may hold damage no check
          // saw: the player hears of it before play goes on.
          ShowMessageWait(MessageKindCentred, 0, UncheckedLoadText);
        } else if (loaded == 0) {
          Tell(LoadFailedText);
        } else if (loaded < 0) {
          // The records are the reset ones: play ends without a save.
          Tell(LoadFailedText);
          quit = true;
          SubScreenState = RecordLeave;
        }
        break;
      }
      case RecordRename: RenamePage(); break;
      case RecordQuit: {
        const int answer = AskDoOrCancel(QuitQuestion, "終了");
        CloseCaptionWindow();
        SubScreenState = RecordMenu;
        if (answer != 1) break;
#if defined(ORV_EDITION_DELUXE)
        // An autosave that should have run and failed keeps the game open:
        // save by hand, or switch autosave off and quit.
        if (SaveFailure failure; AutoSave(&failure) < 0) {
          Tell(SaveFailedCaption(failure).c_str());
          break;
        }
#endif
        quit = true;
        SubScreenState = RecordLeave;
        break;
      }
      case RecordAutoSave:
        ToggleAutoSave();
        SubScreenState = RecordMenu;
        break;
      default: break;
    }
  }
  // The title sprite belongs to the camp and stays for it; this page takes away just its own text.
  // When quitting, the sprite goes too.
  if (CampTitleSprite != nullptr) ClearSpriteText(CampTitleSprite);
  if (quit) {
    RemoveCampTitle();
    // CampScreen reads this Mode after the page has ended and switches to the main menu scene.
    if (block != nullptr) block->Mode = 1;
  }
}

int StartTravelRecord(ScreenTaskBlock* block) {
  // Without a block the task could not report a quit, so it is not started.
  if (block == nullptr) return 0;
  return StartScreenTask(TravelRecordTask, block);
}
