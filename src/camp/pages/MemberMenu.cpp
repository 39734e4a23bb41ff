/*
 * Shows the party's members as menu rows and waits until one is picked, the menu is cancelled or a
 * party panel is clicked. Both public choosers share one loop, and whether switchable is null
 * decides what a panel means: another way to pick, or a switch to that member. Markers, caption
 * and rows are removed before the pick is returned.
 */
#include "camp/pages/MemberMenu.h"

#include "engine/common/TaskScheduler.h"
#include "engine/text/PolygonStyles.h"
#include "ui/hud/FieldHud.h"
#include "ui/caption/CaptionWindow.h"
#include "ui/common/KeyString.h"
#include "ui/menu/ChooseFamily.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/MenuHover.h"
#include "ui/menu/RowDrawers.h"
#include "world/lists/ItemLists.h"
#include "world/state/Party.h"

namespace {
constexpr int MemberRowTextX = 46;
constexpr int RowTextY = 6;
constexpr int RowZeroY = 378;
}  // namespace

// keys must hold KeyStringCapacity characters. Slots count from 0 and digits from 1, so used slots
// 0 and 2 give "13".
void OccupiedMemberKeys(char* keys) {
  keys[0] = '\0';
  for (int s = 0; s < PartySlotCount; ++s)
    if (IsPartySlotUsed(s)) KeyStringAdd(keys, s + 1, KeyStringCapacity);
}

namespace {

int RunMemberMenu(const char* caption, const char* offered, const char* cancelText, int marked, const char* rowZero,
                  int rowX, const char* switchable) {
  MenuTable menu = PartyMemberMenu(cancelText, rowX);
  if (rowZero != nullptr) menu.Add({.key = 0, .pos = {MemberRowX, RowZeroY}, .text = rowZero});
  // A null offered leaves rows 0 to 5 unoffered; 9 is outside the loop, so cancelling is
  // unaffected.
  for (int n = 0; n <= PartySlotCount; ++n) menu.SetOffered(n, offered != nullptr && HasOption(offered, n));
  const char* keys = menu.Keys();
  const RowPos* rows = menu.Positions();
  const RowText* texts = menu.FixedTexts();
  if (caption != nullptr) CaptionWindow(caption, 0, 0);
  DrawOptionMenuWithHints(menu.Shown(), menu.Disabled(), rows, texts);
  // A number outside 1 to PartySlotCount means no mark. The markers take the slot, so member 2 is
  // passed as 1.
  const bool marks = marked >= 1 && marked <= PartySlotCount;
  if (marks && switchable != nullptr) ShowMemberMarker(PolygonStyleGreen, marked - 1);
  else if (marks) ShowPickMarker(PolygonStyleGreen, marked - 1);
  int pick = PickNone;
  for (;;) {
    if (switchable != nullptr) {
      // The rows alone pick; a panel switches.
      const int hovered = ChooseFromMenu(keys, rows, texts, nullptr);
      pick = MapKeyToOption(keys, hovered, 0);
      if (pick == PickNone) {
        const int member = ChooseMemberPanel(switchable, marked);
        if (member >= 1 && member <= PartySlotCount) {
          // Panel 3 gives 103, which cannot be confused with a row's 0 to 9.
          pick = MemberSwitchBase + member;
          break;
        }
      }
    } else {
      const int hovered = ChooseWithMemberPanels(keys, rows, texts, MemberRowTextX, RowTextY, nullptr);
      pick = MapKeyToOption(keys, hovered, 0);
    }
    // Key 0 ends the menu only if its row exists; other results wait a frame and try again.
    if (pick == 9 || (pick == 0 && rowZero != nullptr) || (pick >= 1 && pick <= PartySlotCount)) break;
    WaitFrames(1);
  }
  ClearOptionRows();
  CloseMenuWindow();
  HidePickMarker();
  if (marks && switchable != nullptr) HideMemberMarker();
  if (caption != nullptr) CloseCaptionWindow();
  WaitFrames(1);
  return pick;
}

}  // namespace

int ChooseMember(const char* caption, const char* offered, const char* cancelText, int marked, const char* rowZero,
                 int rowX) {
  return RunMemberMenu(caption, offered, cancelText, marked, rowZero, rowX, nullptr);
}

int ChooseMemberOrSwitch(const char* caption, const char* offered, const char* cancelText, int marked,
                         const char* switchable) {
  // A null switchable would select the picking mode, so it is replaced by an empty string.
  return RunMemberMenu(caption, offered, cancelText, marked, nullptr, MemberRowX, switchable != nullptr ? switchable : "");
}
