/*
 * Runs one visit to the audience hall as a loop over SubScreenState, with the visit's own data in
 * a WorkingState that the task opens first. The story's stage is worked out once on entry and
 * fixes the facility code, and the background, the ruler's picture and the menu rows follow from
 * that code. An audience ends the visit, while the month town's court goes back to the menu. When
 * an event takes over in the month town, the visit ends without a menu.
 */
#include "town/hall/AudienceHallTask.h"

#include <cstring>
#include <string>
#include <vector>

#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "engine/common/WorkingState.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "engine/sound/SoundSystem.h"
#include "event/runtime/EventTriggers.h"
#include "event/slots/EventSlotTask.h"
#include "world/state/SeenBits.h"
#include "town/frame/FacilityMenu.h"
#include "town/frame/FacilityStart.h"
#include "town/frame/FacilityWindows.h"
#include "ui/menu/MenuTable.h"
#include "ui/room/RoomFigures.h"
#include "town/hall/AudienceRules.h"
#include "ui/SpeechStyle.h"
#include "ui/menu/ChooseFamily.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/MenuHover.h"
#include "ui/menu/RowDrawers.h"
#include "ui/message/MessageKinds.h"
#include "ui/message/MessageWindow.h"
#include "world/records/CharaRecord.h"
#include "world/state/ScenarioFlags.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"
#include "world/story/Prologue.h"
#include "world/story/StoryComposers.h"
#include "world/tables/StoryTemplates.h"

namespace {

constexpr int kHallMusic = 9;
constexpr int kSceneTypeHall = 10;  // the tidy screen hides the hall
constexpr int kRulerX = 288;
constexpr int kRulerY = 132;
constexpr int kRulerPriority = 3999;
constexpr int kRulerTemplate = 240;
constexpr int kMonthTownTemplate = 241;
constexpr int kCourtBookEntry = 360;
constexpr int kRulerChara = 2;
constexpr int kSpeechBufferSize = 2048;

enum HallState : int { HallStateMenu = 0, HallStateAudience = 1, HallStateLeave = 2, HallStateMonthCourt = 3 };


struct Hall {
  int situation = 0;
  int audienceCase = 0;
  bool eventDriven = false;
  SpriteHandle* ruler = nullptr;
  ~Hall() { DestroySprite(&ruler); }
};
// The hall's working state, made as it opens and gone however its task ends.
using OpenHall = WorkingState<Hall>;
// Dereferenced unchecked, so the helpers below may run only while the task's OpenHall exists.
Hall& TheHall() { return *OpenHall::Open(); }

int BackgroundOf(int code) {
  switch (code) {
    case FacilityAudienceHallFirst: return 3073;
    case FacilityAudienceHallSecond: return 3074;
    case FacilityAudienceHallMonthTown: return 3076;
    default: return 3075;
  }
}

int RulerOf(int code) {
  switch (code) {
    case FacilityAudienceHallFirst: return 3093;
    case FacilityAudienceHallSecond: return 3094;
    default: return 3095;
  }
}

void RedrawHall() {
  // The order matters: the case depends on the situation, the code on both, and the background on
  // the new code. Situation 1 with case 1, for example, gives the first hall, background 3073 and
  // later ruler cell 3093.
  TheHall().situation = AudienceSituation();
  TheHall().audienceCase = AudienceCase(TheHall().situation);
  CurrentFacilityCode = AudienceHallCode(CurrentFacilityCode, TheHall().situation, TheHall().audienceCase);
  ShowFacilityTitle(BackgroundOf(CurrentFacilityCode), "謁見の間");
  RoomGridOccupancy.Reset();
  PlacePartyFigures(1);
}

// The third hall holds no audience; the month town's holds its court.
MenuTable HallMenuTable() {
  return MenuTable{
      {.key = 1,
       .pos = {40, 122},
       .text = "話す",
       .shown = CurrentFacilityCode != FacilityAudienceHallThird,
       .starts = CurrentFacilityCode == FacilityAudienceHallMonthTown ? HallStateMonthCourt : HallStateAudience},
      {.key = 9, .pos = {40, 186}, .text = "外に出る", .starts = HallStateLeave},
  };
}

void ShowMarkedMenu() {
  const MenuTable menu = HallMenuTable();
  DrawOptionMenu(menu.Keys(), "", menu.Positions(), menu.Texts());
}

void ShowRuler(int cell) {
  // The sprite is made on the first call only; a later call places the same one again.
  if (TheHall().ruler == nullptr) CreateSprite(&TheHall().ruler);
  PlaceSprite(TheHall().ruler, EditionCell(cell), kRulerX, kRulerY, kRulerPriority);
}

void Say(const char* text) { ShowMessageWait(MessageKindPlain, 0, text); }


// The composed text in the speaker's voice.
void Speak(int (*compose)(char*, std::size_t), int templateNumber) {
  std::vector<char> buffer(kSpeechBufferSize, '\0');
  // One byte less than the buffer is offered, so the last zero stays as the terminator even when
  // the text fills all 2047 bytes.
  compose(buffer.data(), buffer.size() - 1);
  std::string text(buffer.data());
  ExpandNameMarkers(text);
  // A throwaway unit made from the template; it serves only to give ExpandSpeechFor a speaker and
  // never joins the world's records. If no expansion comes back, the text is spoken with just its
  // names filled in.
  UnitRecord speaker{};
  CreateUnit(templateNumber, 0, &speaker, 0, 0);
  const char* spoken = ExpandSpeechFor(speaker, text.c_str());
  SayBesidePicture(spoken != nullptr ? spoken : text.c_str());
}

void Audience() {
  const int code = CurrentFacilityCode;
  ShowRuler(RulerOf(code));
  ShowMarkedMenu();
  // The ruler's audience makes character 2 known too, the court's only the
  // court.
  const UnitRecord* ruler = GetCharaUnit(kRulerChara);
  if (code == FacilityAudienceHallFirst && ruler != nullptr)
    MarkCharacterSeen(UnitTemplateNumber(*ruler), UnitPortrait(*ruler));
  if (code == FacilityAudienceHallFirst || code == FacilityAudienceHallSecond)
    MarkCharacterSeen(CourtTemplate, kCourtBookEntry);
  const int s = TheHall().situation, c = TheHall().audienceCase;
  // The first audience in situation 3 opens with an extra line. The picture is then blanked for
  // one frame and placed again before the main speech. `kind` starts at 0, so the second wording
  // is the default.
  if (s == 3 && c == 1) {
    int kind = 0;
    ReadPrologueKind(&kind);
    SayBesidePicture(kind == 2 ? "ここには、もう誰もおりません。" : "大変な事になってしまった！");
    ClearSpriteImage(TheHall().ruler);
    WaitFrames(1);
    ShowRuler(RulerOf(code));
  }
  // The menu offers the audience only outside the third hall, so the last branch serves situation
  // 3, case 2.
  if (s == 1 && c == 1) Speak(ComposeAudienceText1, kRulerTemplate);
  else if (s == 3 && c == 1) Speak(ComposeAudienceText2, CourtTemplate);
  else Speak(ComposeAudienceText3, CourtTemplate);
  ClearOptionRows();
  // The picture stood in the speech's window: the gift lines that follow are
  // captions, and a face left hanging over the room would speak them.
  DestroySprite(&TheHall().ruler);
  // The rewards set the first-audience flag themselves, so the next visit gets a case other than
  // 1. After a first audience in situation 1 that means the third hall, where nobody receives the
  // party.
  if ((s == 1 || s == 3) && c == 1) GiveFirstAudienceRewards(0, kSceneTypeHall);
  else SetScenarioFlag(FlagLaterAudience);
  SubScreenState = HallStateLeave;
}

void MonthTownCourt() {
  ShowRuler(RulerOf(FacilityAudienceHallMonthTown));
  ShowMarkedMenu();
  Speak(ComposeFairyQueen, kMonthTownTemplate);
  ClearOptionRows();
  DestroySprite(&TheHall().ruler);
  // Unlike an audience this sets no flag and returns to the menu, so the court can be heard again.
  SubScreenState = HallStateMenu;
}

void ShowHallMenu() {
  // The music waits until the event's commands have run, and the visit then ends without reading
  // the menu.
  if (TheHall().eventDriven)
    while (EventCommandsIdle() == 0) WaitFrames(1);
  StartSound(EditionSoundId(kHallMusic), nullptr, MusicKey);
  if (TheHall().eventDriven) {
    SubScreenState = HallStateLeave;
    return;
  }
  const MenuTable menu = HallMenuTable();
  SubScreenState = menu.Starts(ReadFacilityMenu(menu));
}

}  // namespace

void AudienceHallTask(std::uintptr_t) {
  OpenHall hall;
  RedrawHall();
  SubScreenState = HallStateMenu;
  // The trigger stands first in the condition so that it is posted in every hall; the code only
  // decides whether the event takes over the visit.
  if (PostAudienceHallMenuTrigger() && CurrentFacilityCode == FacilityAudienceHallMonthTown) {
    ShowFacilityTitle(BackgroundOf(FacilityAudienceHallMonthTown), "謁見の間");
    TheHall().eventDriven = true;
  }
  if (CurrentFacilityCode == FacilityAudienceHallThird && !TheHall().eventDriven) {
    StartSound(EditionSoundId(kHallMusic), nullptr, MusicKey);
    Say("城には、誰もいなかった。");
  }
  for (;;) {
    switch (SubScreenState) {
      case HallStateMenu: ShowHallMenu(); break;
      case HallStateAudience: Audience(); break;
      case HallStateMonthCourt: MonthTownCourt(); break;
      // Takes HallStateLeave and any unknown state, so an unexpected value ends the task instead
      // of looping.
      default:
        DestroySprite(&TheHall().ruler);
        return;
    }
  }
}
