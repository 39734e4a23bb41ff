/*
 * Runs the dismissal screen as a task: choose a member, confirm beside its status panel, then hear
 * the answer. The state word belongs to the caller's DismissBlock, so the caller can follow the
 * progress while DismissTask steps through it, one state per frame. The rules for the answer and
 * its effects come from DismissRules; this code orders the menus, titles and messages around them.
 * The chosen character and slot are written back through the block's optional pointers.
 */
#include "camp/dismiss/DismissTask.h"

#include <cstring>
#include <string>

#include "camp/dismiss/DismissRules.h"
#include "camp/pages/MemberMenu.h"
#include "camp/screen/CampTitle.h"
#include "camp/status/StatusPanel.h"
#include "engine/common/TaskScheduler.h"
#include "engine/common/WorkingState.h"
#include "ui/menu/MenuTable.h"
#include "ui/hud/FieldHud.h"
#include "event/runtime/RoleQueries.h"
#include "event/story/StoryEvents.h"
#include "world/records/GameHeader.h"
#include "world/state/OptionValues.h"
#include "ui/SpeechStyle.h"
#include "ui/caption/CaptionWindow.h"
#include "ui/common/KeyString.h"
#include "ui/menu/ChooseFamily.h"
#include "ui/menu/MenuCells.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/MenuHover.h"
#include "ui/menu/MenuLayout.h"
#include "ui/menu/RowDrawers.h"
#include "ui/message/MessageWindow.h"
#include "world/records/CharaIndexes.h"
#include "world/records/CharaRecord.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"

namespace camp {
namespace {

constexpr int DismissRowX = 402;
constexpr int AnswerY = 615;

int ChooseMemberToDismiss() {
  SetCampTitle(CampTitleCell, DismissTitleText);
  char offered[KeyStringCapacity] = {};
  // Starts at 1, so slot 0 is never offered. Keys are slot + 1: the member in slot 2 answers to
  // key 3. Members held by an event are left out.
  for (int s = 1; s < PartySlotCount; ++s)
    if (IsPartySlotUsed(s) && !IsCharaHeldByEvent(PartyMember(s))) KeyStringAdd(offered, s + 1, KeyStringCapacity);
  const int n = ChooseMember(DismissChooseText, offered, CancelRowText, 0, nullptr, DismissRowX);
  // Cancelling returns 0, which no member can have as its key. The title is taken down here but
  // stays up after a choice, for the confirmation to replace.
  if (n == 9) {
    RemoveCampTitle();
    return 0;
  }
  return n;
}

bool ConfirmDismissal(int slot) {
  SetHudModeB3();
  WaitFrames(1);
  StatusPanel panel;
  CreateStatusPanel(&panel);
  FillStatusPanel(&panel, slot);
  SetCampTitle(StatusTitleCell, DismissTitleText);
  // In the mouse modes the cancel click (an undrawn row 9) also answers "いいえ".
  const MenuTable menu = YesNoMenu(AnswerY);
  const RowPos* rows = menu.Positions();
  const char* const* texts = menu.Texts();
  char keys[KeyStringCapacity];
  // A separate copy, so that 9 can be accepted as input while the drawing below uses the menu's
  // own shown keys.
  std::strcpy(keys, menu.Keys());
  if (OptionControlMode() != 1) KeyStringAdd(keys, 9, KeyStringCapacity);
  CaptionWindow(DismissConfirmText, CaptionStyleLow, 0);
  DrawOptionMenuTexts(menu.Shown(), rows, texts, AnswerRowPriority);
  int pick = PickNone;
  for (;;) {
    const int hovered = ChooseOption(keys, rows, texts, nullptr);
    pick = MapKeyToOption(keys, hovered, 0);
    if (pick == 1 || pick == 2 || pick == 9) break;
    WaitFrames(1);
  }
  ClearOptionRows();
  CloseMenuWindow();
  CloseCaptionWindow();
  FreeStatusPanel(&panel);
  // Both 2 and 9 count as no.
  return pick == 1;
}

// Returns 1 when the member left.
int DismissTalk(const DismissBlock& block, int slot) {
  const int c = PartyMember(slot);
  // Being asked costs liking before the outcome is worked out: 180 drops to 170 and still refuses,
  // 179 drops to 169 and does not. The loss stays after a refusal, so asking repeatedly wears the
  // member down.
  AddRelation(c, HeroChara, LikingLostForAsking);
  const int outcome = DismissalOutcome(slot);
  const char* line = DismissalLine(outcome, block.refusal);
  const UnitRecord* u = GetPartySlotUnit(slot);
  // The silent answer is left for a refusal without a line from the caller, by a member whose
  // Speech byte is not 1.
  const bool speaks = outcome != DismissRefused || block.refusal != nullptr ||
                      (u != nullptr && TplByte(*u, tpl::Speech) == 1);
  std::string said = SilentAnswerText;
  if (speaks) {
    const char* expanded = ExpandSpeechForMember(slot, line);
    // Copied into the string before FreeSpeechText releases the expanded text.
    if (expanded != nullptr) said = expanded;
    FreeSpeechText();
  }
  // Shown before the dismissal is carried out, while the slot still holds the speaker.
  ShowMessageWait(block.messageKind, slot, said.c_str());
  if (outcome == DismissRefused) return 0;
  CarryOutDismissal(slot, outcome);
  return 1;
}

}  // namespace

void DismissTask(std::uintptr_t argument) {
  auto* block = reinterpret_cast<DismissBlock*>(argument);
  if (block == nullptr || block->state == nullptr) return;
  // A reference into the caller's memory, so every assignment below is visible to a caller
  // watching the state.
  std::int32_t& state = *block->state;
  // The title goes as the screen ends, killed too (each way out takes it
  // down already).
  ScopeExit dropTitle([] { RemoveCampTitle(); });
  state = DismissChoosing;
  int member = 0;  // party slot + 1 of the chosen member
  int chosen = -1;
  while (state != DismissEnded && state != DismissEndedRefused) {
    switch (state) {
      case DismissChoosing:
        member = ChooseMemberToDismiss();
        // Cancelling gives member 0 and so -1 here, the value that reports no choice.
        chosen = member - 1;
        state = member == 0 ? DismissEnded : DismissConfirming;
        break;
      case DismissConfirming: {
        const bool yes = ConfirmDismissal(member - 1);
        // Written on a no as well, so it names the last member asked about, not necessarily one
        // who left.
        if (block->chara != nullptr) *block->chara = PartyMember(member - 1);
        if (yes) {
          RemoveCampTitle();
          if (block->messageKind != 0) SetHudModeB3();
          else SetHudModeB4();
          state = DismissTalking;
        } else {
          SetHudModeB4();
          state = DismissChoosing;
        }
        break;
      }
      case DismissTalking:
        // After a refusal, retry 1 returns to the choice; otherwise the screen ends in a state of
        // its own, which tells the caller of the refusal.
        if (DismissTalk(*block, member - 1)) state = DismissEnded;
        else state = block->retry == 1 ? DismissChoosing : DismissEndedRefused;
        break;
      default: state = DismissEnded; break;
    }
    WaitFrames(1);
  }
  // Still names the slot after a refusal, so the caller needs the state to tell whether the member
  // left.
  if (block->slot != nullptr) *block->slot = chosen;
}

// The task keeps the pointer, so the block and what it points to must outlive the screen. Returns
// 1 when the task started.
int StartDismissCompanion(DismissBlock* block) {
  if (block == nullptr) return 0;
  if (StartTask(DismissTask, reinterpret_cast<std::uintptr_t>(block), NoCompletion, 0)) {
    // The task runs at the pass's next turn; a caller watching the state
    // sees the screen choosing from now on.
    if (block->state != nullptr) *block->state = DismissChoosing;
    return 1;
  }
  // A failed start reports the same values as a cancelled choice, so a caller waiting on the state
  // does not hang.
  if (block->state != nullptr) *block->state = DismissEnded;
  if (block->slot != nullptr) *block->slot = -1;
  return 0;
}

}  // namespace camp
