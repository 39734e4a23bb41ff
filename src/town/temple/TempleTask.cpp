// The temple: menu, talk (welcome, curses, sealed scrolls), information
// (mission and guidance) and the unsealing of the route's item.

#include "town/temple/TempleTask.h"

#include <string>
#include <vector>

#include "edition/Edition.h"
#include "edition/FacilityLooks.h"
#include "engine/common/TaskScheduler.h"
#include "engine/common/WorkingState.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "engine/sound/SoundSystem.h"
#include "event/runtime/EventTriggers.h"
#include "field/nav/Navigation.h"
#include "world/records/GameHeader.h"
#include "town/frame/FacilityMenu.h"
#include "town/frame/FacilityStart.h"
#include "town/frame/FacilityWindows.h"
#include "ui/menu/MenuTable.h"
#include "ui/room/RoomFigures.h"
#include "town/temple/SealedRoutes.h"
#include "town/temple/TempleRules.h"
#include "ui/items/ItemUseTests.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/MenuHover.h"
#include "ui/menu/RowDrawers.h"
#include "ui/message/MessageKinds.h"
#include "ui/message/MessageWindow.h"
#include "world/records/OtherWorldBlock.h"
#include "world/records/TownRecord.h"

namespace {

// Runs the temple as a loop over SubScreenState: the menu sets the next state, talk and
// information put the menu state back when they end, and a state without a case of its own ends
// the task. Talk and information both try the unsealing first and give their usual words only when
// it did not happen. The priest's sprite sits in the working state that TempleTask opens, so the
// helpers that show or hide him work only while that task runs.
constexpr int kTempleBackground = 3072;
constexpr int kTempleBackgroundMonthTown = 3083;
constexpr int kPriestCell = 3092;
constexpr int kPriestX = 288;
constexpr int kPriestY = 132;
constexpr int kPriestPriority = 3999;
constexpr int kTempleMusic = 11;
constexpr int kBlessingSound = 95;

// Deluxe: 1 talk, 2 information, 3 leave; the standard temple has no
// information and leaves with any state but 0 and 1.
enum TempleState : int { TempleStateMenu = 0, TempleStateTalk = 1, TempleStateInformation = 2, TempleStateLeave = 3 };

// The guidance is the deluxe edition's.
const MenuTable kTempleMenu{
    {.key = 1, .pos = {40, 122}, .text = "話す", .starts = TempleStateTalk},
    {.key = 2, .pos = {40, 154}, .text = "情報", .shown = HasTempleGuidance, .starts = TempleStateInformation},
    {.key = 9, .pos = {40, 218}, .text = "外に出る", .starts = TempleStateLeave},
};

// The temple's working state, made as it opens and gone however its task
// ends.
struct TempleScreen {
  SpriteHandle* priest = nullptr;
  ~TempleScreen() { DestroySprite(&priest); }
};
using OpenTemple = WorkingState<TempleScreen>;

void RedrawTemple() {
  const TownRecord* town = CurrentTown();
  // With no current town the ordinary background is used, since the null test comes before the
  // type is read.
  const bool monthTown = HasTownType5Backgrounds && town != nullptr && town->type == TownTypeMonthAtNight;
  ShowFacilityTitle(monthTown ? kTempleBackgroundMonthTown : kTempleBackground, "神殿");
  // The room is drawn again on each return to the menu, so the occupancy is cleared before the
  // figures are placed anew.
  RoomGridOccupancy.Reset();
  PlacePartyFigures(1);
}

// The menu stays drawn under the priest's words with the chosen row marked.
void ShowMarkedMenu(int row) {
  ShowFacilityMenuMarked(kTempleMenu, row);
}
void HideMarkedMenu() {
  HideOptionHighlight();
  ClearOptionRows();
}

void ShowPriest() {
  // A reference to the stored pointer, so a sprite created here is kept and used again by the next
  // line of speech instead of a second one being made.
  SpriteHandle*& priest = OpenTemple::Open()->priest;
  if (priest == nullptr) CreateSprite(&priest);
  PlaceSprite(priest, EditionCell(kPriestCell), kPriestX, kPriestY, kPriestPriority);
}
void HidePriest() { DestroySprite(&OpenTemple::Open()->priest); }

void Say(const std::string& text, bool priest) {
  if (priest) ShowPriest();
  else HidePriest();
  if (priest) SayBesidePicture(text.c_str());
  else ShowMessageWait(MessageKindPlain, 0, text.c_str());
}

void PlayAndWait(int sound) {
  int id = 0;
  StartSound(EditionSoundId(sound), &id);
  WaitSoundEnd(id);
}

// The route's item: the pair is exchanged and the dialogue runs; 0 when the
// party does not hold the pair.
int Unsealing() {
  if constexpr (!HasTempleGuidance) return 0;
  // The order matters: UnsealItem runs only once the pair is found, and a 0 from either test
  // leaves the caller free to go on with its own words. The exchange is thus done before the first
  // line is spoken.
  if (HasSealedPair() == 0 || UnsealItem() == 0) return 0;
  const std::vector<DialogueLine> lines = UnsealDialogue();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Say(lines[i].text, lines[i].priest);
    // The sound follows the second line, and the third waits until it has ended; a dialogue of one
    // line plays none.
    if (i == 1) PlayAndWait(kBlessingSound);
  }
#if defined(ORV_EDITION_DELUXE)
  g_GameHeader.wayItemUnsealed = 1;
#endif
  return 1;
}

void ShowTempleMenu() {
  RedrawTemple();
  const int taken = PostTempleMenuTrigger();
  // An event that takes over the visit must finish before the music starts; the menu is then not
  // read, and the leave state ends the task on the next pass.
  if (taken) WaitEventCommandsIdle();
  StartSound(EditionSoundId(kTempleMusic), nullptr, MusicKey);
  if (taken) {
    SubScreenState = TempleStateLeave;
    return;
  }
  SubScreenState = kTempleMenu.Starts(ReadFacilityMenu(kTempleMenu));
}

void Talk() {
  ShowMarkedMenu(1);
  if (Unsealing() == 0) {
    // Both conditions are read once, before the welcome, so that the blessing acts on the same
    // values the welcome text was chosen by.
    const int sealed = PartyHasSealedScroll();
    const int cursed = PartyHasPetrifiedMember();
    Say(TempleWelcomeText(sealed, cursed), true);
    if (sealed != 0 || cursed != 0) {
      PlayAndWait(kBlessingSound);
      TempleBlessing(sealed, cursed);
    }
  }
  HidePriest();
  HideMarkedMenu();
  SubScreenState = TempleStateMenu;
}

void Information() {
  ShowMarkedMenu(2);
  if (Unsealing() == 0) {
    const Guidance g = TempleGuidance();
    if (g.rule != 0) Say(g.text, true);
  }
  HidePriest();
  HideMarkedMenu();
  SubScreenState = TempleStateMenu;
}

}  // namespace

void TempleTask(std::uintptr_t) {
  // Must stand before any call that reaches OpenTemple::Open(), including the HidePriest on the
  // way out.
  OpenTemple temple;
  RedrawTemple();
#if defined(ORV_EDITION_DELUXE)
  if (g_OtherWorldBlock.tripState == TripGoalDone) g_GameHeader.wayClosed = 0;
#endif
  SubScreenState = TempleStateMenu;
  for (;;) {
    switch (SubScreenState) {
      case TempleStateMenu: ShowTempleMenu(); break;
      case TempleStateTalk: Talk(); break;
      case TempleStateInformation:
        if constexpr (HasTempleGuidance) {
          Information();
          break;
        }
        // Without guidance the information state falls through and leaves, like any unknown state.
        [[fallthrough]];
      default: HidePriest(); return;
    }
  }
}
