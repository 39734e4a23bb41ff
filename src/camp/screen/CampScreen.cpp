/*
 * Runs the camp from its opening to the hand-over back to the field. CampScreen loops on
 * SubScreenState: CampMenu turns a pick into a sub-screen to start or into the next state, and
 * CampSleep leaves its outcome in the same word. Sub-screens run as tasks of their own, and the
 * loop waits for each, then reads their requests from the block's Mode, CampEventPending,
 * CampLeaveRequest and PendingFieldEffect. Whether the menu rows stand drawn is kept in
 * OpenCampMenu, so that sleep can return to the menu without drawing them again. What the field
 * has to carry out goes into the caller's block.
 */
#include "camp/screen/CampScreen.h"

#include <cstring>
#include <string>

#include "camp/belongings/BelongingsScreen.h"
#include "camp/equip/EquipScreen.h"
#include "camp/keys/CalendarScreen.h"
#include "camp/keys/KeysList.h"
#include "camp/screen/CampTitle.h"
#include "camp/screen/CampWords.h"
#include "camp/map/MapScreen.h"
#include "camp/record/TravelRecord.h"
#include "camp/settings/SettingsScreen.h"
#include "camp/tactics/TacticsScreen.h"
#include "camp/status/StatusScreen.h"
#include "camp/use/UseScreen.h"
#include "edition/Edition.h"
#include "engine/common/WorkingState.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "world/state/SceneWords.h"
#include "engine/sound/SoundSystem.h"
#include "event/runtime/EventTriggers.h"
#include "event/slots/EventSlotTask.h"
#include "ui/hud/FieldHud.h"
#include "field/life/MapUnitOps.h"
#include "world/records/GameHeader.h"
#include "shell/save/SaveGame.h"
#include "ui/caption/CaptionWindow.h"
#include "ui/message/MessageWindow.h"
#include "event/letters/AwayLetters.h"
#include "ui/SoundEffects.h"
#include "ui/menu/ChooseFamily.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/MenuHover.h"
#include "ui/menu/MenuTable.h"
#include "ui/menu/MenuWaits.h"
#include "ui/menu/RowDrawers.h"
#include "world/state/Calendar.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"

namespace {

constexpr int CampMusic = 7;
constexpr int SleepMessageCell = 1;
constexpr int SleepMessageX = 336;
constexpr int SleepMessageY = 216;
constexpr int SleepMessagePriority = 4000;
constexpr int SleepTextY = 241;

// The open camp's menu: whether its rows stand drawn (they stay while the
// sleep runs).
struct CampMenuRows {
  bool shown = false;
};
using OpenCampMenu = WorkingState<CampMenuRows>;

// With no camp state open the rows count as not shown, and NoteRowsShown does nothing.
bool RowsShown() {
  const CampMenuRows* rows = OpenCampMenu::Open();
  return rows != nullptr && rows->shown;
}

void NoteRowsShown(bool shown) {
  if (CampMenuRows* rows = OpenCampMenu::Open()) rows->shown = shown;
}

// The camp's autosave; a failure is told in the camp before it goes on:
// its caption, empty when nothing failed. The standard edition has no
// autosave.
std::string CampAutoSaveFailure() {
#if defined(ORV_EDITION_DELUXE)
  SaveFailure failure;
  // A negative result is a failure; any other one stays silent.
  if (AutoSave(&failure) < 0) return SaveFailedCaption(failure);
#endif
  return {};
}

void TellCampSaveFailed(const std::string& caption) {
  CaptionWindow(caption.c_str(), 0, 0);
  WaitForKey(GetMessageWaitFrames(), 0, 0, CaptionLastTile());
  CloseCaptionWindow();
}

// Centres on x 512 at 8 pixels a byte: 20 bytes start at 432 and end at 592.
int CenteredTextX(const char* text) { return 512 - 4 * static_cast<int>(std::strlen(text)); }

void CloseCampMenu(bool clearRows) {
  // Rows and flag have to change together: rows cleared with the flag still set would not be drawn
  // again by the next CampMenu.
  if (clearRows) {
    ClearOptionRows();
    NoteRowsShown(false);
  }
  CloseMenuWindow();
}

}  // namespace

// The order has to match CampSubScreen, not the menu digits, which run ahead after sleep: digit 6
// stores CampTacticsScreen, which is 4, and so reaches StartTacticsScreen.
const CampStarter CampSubScreenStarters[CampSubScreenCount] = {
    StartStatusScreen,  StartEquipScreen,    StartBelongingsScreen, StartUseScreen,
    StartTacticsScreen, StartSettingsScreen, StartTravelRecord,
};

namespace {

// Sleep and the end of the camp are the camp's own: their rows start nothing.
const MenuTable kCampMenu{
    Starting(ColumnRow(1, "状態"), CampStatusScreen),
    Starting(ColumnRow(2, "装備"), CampEquipScreen),
    Starting(ColumnRow(3, "所持品"), CampBelongingsScreen),
    Starting(ColumnRow(4, "使う"), CampUseScreen),
    ColumnRow(5, "睡眠"),
    Starting(ColumnRow(6, "作戦"), CampTacticsScreen),
    Starting(ColumnRow(7, "設定"), CampSettingsScreen),
    Starting(ColumnRow(8, "旅の記録"), CampTravelRecordScreen),
    ColumnRow(9, "キャンプ終了"),
};

}  // namespace

int CampMenu() {
  if (!RowsShown()) {
    DrawOptionMenu(kCampMenu.Shown(), kCampMenu.Disabled(), kCampMenu.Positions(), kCampMenu.Texts());
    NoteRowsShown(true);
  }
  int choice = PickNone;
  for (;;) {
    const int hovered = ChooseOption(kCampMenu.Keys(), kCampMenu.Positions(), kCampMenu.Texts(), nullptr);
    choice = MapKeyToOption(kCampMenu.Keys(), hovered, 0);
    if (choice >= 1 && choice <= 9) break;
    WaitFrames(1);
  }
  if (choice == CampChoiceSleep) {
    SubScreenState = CampStateSleep;
    // The rows stay on screen behind the sleep message, and RowsShown stays true.
    CloseCampMenu(false);
    return StartsNothing;
  }
  if (choice == CampChoiceEnd) {
    // A failed autosave is told but does not keep the camp open.
    if (const std::string failed = CampAutoSaveFailure(); !failed.empty()) TellCampSaveFailed(failed);
    SubScreenState = CampStateLeave;
    CloseCampMenu(true);
    return StartsNothing;
  }
  // This state does not end the camp when a sub-screen was picked: ShowCampTitle sets the word to
  // 0 after the sub-screen, before the loop reads it again.
  SubScreenState = CampStateLeave;
  CloseCampMenu(true);
  return kCampMenu.Starts(choice);
}

int (*SleepAmbushRoll)() = CampAmbushRoll;

// Restores the party in steps of 8 time units, each shown for 4 frames, until the duration is over
// or an ambush breaks it off. A result below `duration` therefore means an ambush.
int RestoreDuringSleep(int duration, int claimed) {
  const int n = PartyCount();
  int t = 0;
  for (; t < duration; t += SleepStep) {
    // Both check times are multiples of SleepStep, so t meets them exactly; other values could be
    // stepped over. The roll comes before the step's restoring: an ambush at 80 follows ten full
    // steps. A claimed night and a town skip it.
    if (!claimed && LocationKind != LocationTown && (t == SleepAmbushTime1 || t == SleepAmbushTime2) &&
        SleepAmbushRoll != nullptr && SleepAmbushRoll() == 1)
      break;
    for (int slot = 0; slot < n; ++slot) {
      UnitRecord* u = GetPartyUnit(slot);
      if (u == nullptr) continue;
      const int hp = u->working[ValHp] + HpRegenAmount(u);
      const int mp = u->working[ValMp] + MpRegenAmount(u);
      // The sum is taken as int and capped before it is narrowed to 16 bits: 95 HP with 10
      // regained and a maximum of 100 gives 105, stored as 100.
      u->working[ValHp] = static_cast<std::uint16_t>(hp < u->working[ValMaxHp] ? hp : u->working[ValMaxHp]);
      u->working[ValMp] = static_cast<std::uint16_t>(mp < u->working[ValMaxMp] ? mp : u->working[ValMaxMp]);
      TickUnitStatus(u);
    }
    AdvanceTime(SleepStep, 0);
    UpdateDate();
    WaitFrames(4);
  }
  // A duration that is no multiple of 8 overshoots: 100 ends the loop at 104, reported as 100.
  if (t > duration) t = duration;
  for (int slot = 0; slot < n; ++slot) {
    const UnitRecord* u = GetPartyUnit(slot);
    // This also follows a sleep broken by an ambush; units with a status other than 0 gain
    // nothing.
    if (u != nullptr && u->status == 0) AdjustCharaMorale(PartyMember(slot), SleepMoraleGain);
  }
  return t;
}

void CampSleep() {
  SpriteHandle* message = nullptr;
  // Takes the message down on an exit that does not reach the calls below.
  ScopeExit dropMessage([&message] { DestroySprite(&message); });
  CreateSprite(&message);
  PlaceSprite(message, EditionCell(SleepMessageCell), SleepMessageX, SleepMessageY, SleepMessagePriority);
  if (g_GameHeader.sleptToday != 0) {
    SetSpriteTextAt(message, 0, AlreadySleptText, static_cast<int>(std::strlen(AlreadySleptText)),
                    CenteredTextX(AlreadySleptText), SleepTextY);
    WaitKeyOrFrames(0);
    DestroySprite(&message);
    SubScreenState = CampStateMenu;
    return;
  }
  // A claimed trigger makes this an event night: half as long, without ambush rolls, not counted
  // as today's sleep, and ending the camp through CampStateEventNight.
  const int claimed = PostActionTrigger(SleepTriggerValue) ? 1 : 0;
  const int duration = static_cast<int>(UnitsPerDay / 10) * (claimed ? 2 : 4);
  SetSpriteTextAt(message, 0, SleepingText, static_cast<int>(std::strlen(SleepingText)), CenteredTextX(SleepingText),
                  SleepTextY);
  int soundId = -1;
  StartSound(EditionSoundId(SleepSound), &soundId);
  g_PartyRecord.sleeping = 1;
  const int reached = RestoreDuringSleep(duration, claimed);
  g_PartyRecord.sleeping = 0;
  // A sleep broken by an ambush leaves the day's sleep unused.
  if (!claimed && reached >= duration) g_GameHeader.sleptToday = 1;
  CheckAwayMail();
  WaitSoundEnd(soundId);
  WaitFrames(duration / 10);
  DestroySprite(&message);
  if (claimed) SubScreenState = CampStateEventNight;
  else SubScreenState = reached >= duration ? CampStateMenu : CampStateCloseAndLeave;
}

void CampScreen(std::uintptr_t argument) {
  auto* block = reinterpret_cast<ScreenTaskBlock*>(argument);
  ScreenTaskBlock own = ClearedScreenBlock();
  // Results are written without further tests below, so a caller that passes no block gets a local
  // one.
  if (block == nullptr) block = &own;
  // The save is made before the camp changes anything, but its failure is told later, once the
  // title and music are up.
  const std::string saveFailed = CampAutoSaveFailure();
  // Requests left standing from before would end this camp after its first sub-screen.
  CampEventPending = 0;
  PendingFieldEffect.id = FieldEffectNone;
  CampLeaveRequest = 0;
  ShowCampTitle();
  // The title is the camp's: it goes as the camp ends, a killed camp too.
  ScopeExit dropTitle([] { RemoveCampTitle(); });
  SetHudModeB4();
  WaitFrames(1);
  StartSound(EditionSoundId(CampMusic), nullptr, MusicKey);
  // Opens the state that RowsShown and NoteRowsShown work on; it has to exist before the first
  // CampMenu.
  OpenCampMenu menu;
  if (!saveFailed.empty()) TellCampSaveFailed(saveFailed);

  bool leave = false, openMap = false, openKeys = false;
  for (;;) {
    int screen = StartsNothing;
    switch (SubScreenState) {
      case CampStateMenu: screen = CampMenu(); break;
      case CampStateLeave: leave = true; break;
      case CampStateCloseAndLeave:
        leave = true;
        CloseCampMenu(true);
        break;
      case CampStateSleep:
        CampSleep();
        WaitFrames(1);
        break;
      case CampStateEventNight:
        leave = true;
        CampEventPending = 1;
        CloseCampMenu(true);
        break;
      default: break;
    }
    if (screen != StartsNothing) {
      if (screen == CampStatusScreen) SetHudModeB3();
      // The frame of the choice ends before the sub-screen starts: a task
      // started now would run later in this same pass and its first menu
      // would read the key or click that chose it.
      WaitFrames(1);
      ScreenTaskBlock sub{};
      if (StartCampSubScreen(screen, &sub)) WaitScreen(&sub);
      // The travel record sets this when the player quits or a load failed after the reset.
      // Leaving at once skips the field effects; the clean-up after the loop still runs.
      if (sub.Mode == 1) {
        NextScene = SceneMainMenu;
        break;
      }
      if (CampEventPending == 1 || CampLeaveRequest == 1) leave = true;
      const int effect = PendingFieldEffect.id;
      // The calendar is shown inside the camp, the map waits until the camp is cleared away, and
      // any other effect goes to the caller and ends the camp.
      if (effect == FieldEffectCalendar) {
        CalendarScreen();
        // Left set, the calendar would open again after the next sub-screen.
        PendingFieldEffect.id = FieldEffectNone;
      } else if (effect == FieldEffectMap) {
        openMap = true;
        leave = true;
      } else if (effect != FieldEffectNone) {
        block->ResultCode = effect;
        if (effect == FieldEffectSummon || effect == FieldEffectKeyHint) block->ResultArg = PendingFieldEffect.argument;
        if (effect == FieldEffectKeyHint && KeysListMode() != 0) openKeys = true;
        leave = true;
      }
      // Puts back the cell a sub-screen may have replaced and resets the state words it used.
      ShowCampTitle();
      if (leave) break;
    } else if (leave) {
      break;
    }
  }

  if (openKeys) {
    ScreenTaskBlock keys{};
    // Preset so that a list that does not start counts as no choice, which withdraws the result
    // below.
    keys.KeysChoice = -1;
    if (StartKeysList(&keys)) WaitScreen(&keys);
    block->KeysChoice = keys.KeysChoice;
    if (keys.KeysChoice == -1) block->ResultCode = NoResult;
  } else {
    block->KeysChoice = -1;
  }
  RemoveCampTitle();
  CloseCampMenu(true);
  if (openMap) {
    ScreenTaskBlock map{};
    map.Mode = 1;
    if (StartCampMapScreen(&map)) WaitScreen(&map);
  } else {
    SetHudModeB3();
  }
  // After an event night the camp task stays alive until the event commands are idle.
  if (CampEventPending) {
    StopAllSounds();
    CampEventPending = 0;
    while (!EventCommandsIdle()) WaitFrames(1);
  }
  CampEventPending = 0;
  CampLeaveRequest = 0;
  ClearPendingFieldEffect();
  SubScreenState = CampStateMenu;
}
