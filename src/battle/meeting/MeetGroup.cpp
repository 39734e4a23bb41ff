// The meeting task: the met character's own move, the menu of six choices
// and what each choice does.

#include "battle/meeting/MeetGroup.h"

#include <algorithm>
#include <string>

#include "battle/actions/ActionEffects.h"
#include "battle/input/CommandInput.h"
#include "battle/input/InputWidgets.h"
#include "battle/input/MenuFrame.h"
#include "battle/input/OrderWrites.h"
#include "battle/meeting/MeetRules.h"
#include "battle/messages/BattleMessages.h"
#include "battle/request/BattleRequest.h"
#include "battle/spells/SpellRules.h"
#include "battle/state/BattleState.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "engine/common/WorkingState.h"
#include "event/script/ScriptValues.h"
#include "event/slots/EventHints.h"
#include "event/slots/EventSlot.h"
#include "ui/hud/FieldHud.h"
#include "ui/SpeechStyle.h"
#include "ui/message/MessageWindow.h"
#include "world/common/GameRandom.h"
#include "world/state/Party.h"
#include "world/state/ScenarioFlags.h"
#include "world/tables/CharaTable.h"

namespace {

// Where lines are shown: the met character at the top of the screen over
// the group's first panel, members over their party panels.
constexpr int MetLineKind = 2;
constexpr int MemberLineKind = 1;
constexpr int MetSpeaker = 0;

// The test is strictly above, so 181 is the lowest score that joins unasked.
constexpr int JoinOnOwnAbove = 180;
// Inclusive: a score of exactly 100 is friendly.
constexpr int FriendlyFrom = 100;
// One below FullParty, so a newcomer joining unasked always finds a place and no dismissal is
// needed.
constexpr int MostToJoinOnOwn = 4;
constexpr int FullParty = 5;
constexpr int FightDrop = 50;
// Used instead of FightDrop when a failed charm started the fight.
constexpr int ProvokedFightDrop = 30;
constexpr int InsightEffectCode = 243;
constexpr int CharmEffectCode = 86;
constexpr int RelationCap = 200;
constexpr int NoTarget = 255;
constexpr int NoRunningSlot = 255;
constexpr int RumourOrMessageSplit = 50;

// Main menu rows.
enum MainRow : int { RowRecruit = 0, RowTalk = 1, RowFight = 2, RowInsight = 3, RowCharm = 4, RowLeave = 5 };
// Indexed by MainRow, so the order must match the enum.
constexpr const char* MainLabels[6] = {"加える", "話す", "戦う", "眼識", "魅了", "去る"};
// The caster menu: row 0 the action's name, row 1 cancel, rows 2-6 the members.
constexpr int CasterCancelRow = 1;
// A member's row is this plus its list position: position 2 stands on row 4.
constexpr int CasterFirstRow = 2;
constexpr int CasterLastRow = 6;

// The meeting menu's working state, made as its task starts.
struct MeetRun {
  MeetingBlock* block = nullptr;
  // Each action sets the next state here, and leaving it unchanged brings the same state round
  // again.
  int state = MeetMenuMain;
  // Ends the loop in MeetGroupTask once the current action has returned.
  int finished = 0;
  // This and charmDone disable their rows in the main menu for the rest of the meeting.
  int insightDone = 0;
  int charmDone = 0;
  // Indexed by battle slot, not by list position. CollectMeetingCasters refills it before each use
  // that depends on who is present.
  MeetingMember members[MeetPartySlots];
};
using OpenMeetRun = WorkingState<MeetRun>;
// The menu's own helpers run only inside its task.
MeetRun& Run() { return *OpenMeetRun::Open(); }

// --- speaking ----------------------------------------------------------------------------

int PanelOf(int k) {
  // Panels follow the order of presentSlots, so the panel is the index at which slot k is found. A
  // slot not listed there falls back to its own number.
  for (int p = 0; p < MeetPartySlots; ++p)
    if (g_BattleState.presentSlots[p] == k) return p;
  return k;
}

void SayMeetLine(int kind, int speaker, const UnitRecord* unit, const MeetLine& line) {
  std::string said = line.text;
  if (line.styled && unit != nullptr) {
    // The expansion is copied into said before FreeSpeechText is called. Without a unit, or when
    // the expansion is null, the line is shown as written.
    if (const char* expanded = ExpandSpeechFor(*unit, line.text.c_str())) said = expanded;
    FreeSpeechText();
  }
  ShowMessageWait(kind, speaker, said.c_str(), said.size());
}

void MetSays(const MeetLine& line) { SayMeetLine(MetLineKind, MetSpeaker, MetUnit(), line); }

void SlotMemberSays(int k, const MeetLine& line) {
  const BattleUnit* u = Unit(k);
  SayMeetLine(MemberLineKind, PanelOf(k), u != nullptr ? u->fighter : nullptr, line);
}

// A random member says it.
void SomeMemberSays(const MeetLine& line) {
  CollectMeetingCasters(Run().members, nullptr, nullptr);
  // At least 1, so that the modulo below never divides by zero.
  const int n = std::max(PartyCount(), 1);
  int k = Random() % n;
  // The draw counts party slots; the speaker is the k-th member present.
  for (int s = 0; s < MeetPartySlots; ++s) {
    if (Run().members[s].unit == nullptr) continue;
    // Counts down over the members present. With k = 1 and members in slots 0 and 2, slot 0 lowers
    // k to 0 and slot 2 speaks.
    if (k-- == 0) {
      SlotMemberSays(s, line);
      return;
    }
  }
  // Reached when fewer members are present than PartyCount says: the first one present speaks, and
  // with none the line is dropped.
  for (int s = 0; s < MeetPartySlots; ++s)
    if (Run().members[s].unit != nullptr) {
      SlotMemberSays(s, line);
      return;
    }
}

// Worked out at each call and not stored, so every choice goes by the score of that moment.
bool Friendly() { return MeetScore() >= FriendlyFrom && !DislikesParty(); }

void FinishMeeting(int result) {
  // Replaces the MeetPart that StartMeetGroup wrote as the default.
  Run().block->meetResult = result;
  Run().finished = 1;
}

// --- menus ---------------------------------------------------------------------------------

struct ButtonPoll {
  int first, last;
  int operator()(PollMemory& m, PollChoice* c) const {
    // When no button is chosen, this value goes back into the poll's memory as the current row,
    // and it is FreeRow unless the poll writes another.
    int v = FreeRow;
    if (PollCommandButtons(first, last, m.row, &v)) {
      c->row = v;
      return 1;
    }
    m.row = v;
    return 0;
  }
};

// The row chosen in the main menu, -1 when the input stopped.
int ChooseMainRow() {
  for (int row = RowRecruit; row <= RowLeave; ++row) {
    const bool disabled = (row == RowInsight && Run().insightDone) || (row == RowCharm && Run().charmDone);
    // Rows 0 to 4 answer to shortcuts 1 to 5, so RowTalk has 2; the leave row takes the cancel
    // shortcut, and a disabled row has none.
    const int shortcut = disabled ? NoShortcut : row == RowLeave ? CancelShortcut : row + 1;
    SetUpCommandButton(row, LookNormal, shortcut, disabled ? TextDisabled : TextNormal, MainLabels[row],
                       disabled ? 1 : 0);
  }
  ShowHudCaption("どうしますか？", 0);
  PollChoice choice;
  int chosen = 0;
  if (CommandInputAutopilot()) {
    // Nobody at the controls: the party fights.
    choice.row = RowFight;
    // Counts as a choice made, so the menu is closed the same way as after real input.
    chosen = 1;
  } else {
    chosen = RunMenuLoop(
        [](PollMemory& m, PollChoice* c) { return PollByControlMode(KeyPoll{0, RowLeave}, ButtonPoll{0, RowLeave}, m, c); },
        &choice);
  }
  EndMenu(chosen != 0);
  HideHudCaption();
  // MeetMainMenu has no case for -1, so a stopped input ends up the same as leaving.
  return chosen ? choice.row : -1;
}

// A caster among the able members: its battle slot, or -1 (cancelled).
int ChooseCaster(const char* action, bool insight) {
  BeginMenu(action, "誰に命令しますか？");
  SetUpCommandButton(CasterCancelRow, LookNormal, CancelShortcut, TextNormal, "取消", 0);
  const bool keys = InputControlMode() != 0;
  // A set bit bars the member at that list position. If positions 0 and 2 of five can cast, bits
  // 1, 3 and 4 are set and the mask is 26.
  int mask = 0;
  for (int pos = 0; pos < MeetPartySlots; ++pos) {
    // The menu works in list positions while members are kept by battle slot, so each position is
    // translated first.
    const int slot = SlotOfListPos(pos);
    if (slot == NoSlot) continue;
    const MeetingMember& m = Run().members[slot];
    const bool able = m.unit != nullptr && (insight ? m.insight : m.charm) != 0;
    if (!able) mask |= 1 << pos;
    // In control mode 0 no member buttons or markers are set up, but the mask must still be
    // complete for the polling.
    if (!keys) continue;
    SetUpPartyUnitButton(CasterFirstRow + pos, LookNormal, able ? pos + 1 : NoShortcut, pos, able ? 0 : 1);
    if (able) SetUpUnitMarker(pos, LookNormal, pos + 1, slot);
  }
  PollChoice choice;
  const int chosen = RunMenuLoop(
      [mask](PollMemory& m, PollChoice* c) {
        return PollByControlMode(SlotKeyPoll{CasterCancelRow, CasterLastRow},
                                 [mask](PollMemory& mm, PollChoice* cc) {
                                   return PollMenuOrUnit(CasterCancelRow, CasterCancelRow, CasterCancelRow, PickParty,
                                                         mask, mm, cc);
                                 },
                                 m, c);
      },
      &choice);
  EndMenu(chosen != 0);
  HideHudCaption();
  if (!chosen || choice.row == CasterCancelRow) return -1;
  const int pos = ListPosOfSlotRow(PickParty, choice.row);
  const int slot = SlotOfListPos(pos);
  // An empty position never got a bit in the mask, so it needs its own test. A barred member is
  // turned away here too, whichever way the row was chosen.
  if (slot == NoSlot || (mask & (1 << pos)) != 0) return -1;
  return slot;
}

// --- insight and charm ---------------------------------------------------------------------

// Member k casts on the met character; 1 when its resolution felled the caster.
int CastOnMet(int k, const MeetMagic& magic, int effectCode) {
  BattleUnit* u = Unit(k);
  // With nobody to cast, nothing is spent and the caster counts as not felled.
  if (u == nullptr || u->fighter == nullptr) return 0;
  SlotMemberSays(k, {CastingLine});
  // The message display holds the address of this local and is told to end through it, so it must
  // stay in scope until the display has stopped.
  std::int32_t messagesDone = 0;
  StartMessageDisplay(&messagesDone);
  u->target = MetSlot;
  const bool item = magic.code == MeetActionItem;
  // The same order is filled in whether the effect comes from an item or a spell; only the place
  // it is written to and the source passed on differ.
  UnitOrder& order = item ? u->item : u->magic;
  order.category = static_cast<std::uint8_t>(effectCode);
  order.number = magic.slot;
  order.firstTarget = MetSlot;
  order.secondTarget = NoTarget;
  int costClass = 0;
  // The effect is settled before its messages are shown, so the result is already fixed during the
  // waits below.
  const int fell = ResolveActionEffect(k, item ? SourceItem : SourceMagic, &costClass);
  // The messages show only while turns run: let them through.
  g_BattleRunFlags.turnsRunning = 1;
  WaitFrames(1);
  WaitUntil<IsMessageQueueIdle>();
  // Put back as soon as the queue is idle, because the meeting goes on outside the turns.
  g_BattleRunFlags.turnsRunning = 0;
  messagesDone = 1;
  // Gives the display a frame to see messagesDone before this function returns and the local is
  // gone.
  WaitFrames(1);
  return fell;
}

void PerformInsight(int k) {
  CastOnMet(k, Run().members[k].insightMagic, InsightEffectCode);
  const UnitRecord* met = MetUnit();
  // The row is closed only if the met bit reads 1 after the cast; otherwise insight can be tried
  // again.
  if (met != nullptr && TestMetBit(UnitTemplateNumber(*met), UnitPortrait(*met)) == 1) Run().insightDone = 1;
}

// 1 when the charm took hold.
int PerformCharm(int k) {
  const int fell = CastOnMet(k, Run().members[k].charmMagic, CharmEffectCode);
  UnitRecord* met = MetUnit();
  // The status bit on the met character decides success. A caster felled by the cast counts as a
  // failure even if the bit is set.
  if (fell || met == nullptr || (met->status & StatusCharm) == 0) return 0;
  const MeetingMember& m = Run().members[k];
  if (m.chara >= 0 && m.chara < CharaCount && m.unit != nullptr) {
    // A third of the caster's charm, rounded up and at least 1: 10 gives 12 / 3 = 4, and 0 gives
    // 1.
    const int rise = std::max(1, (m.unit->working[ValCharm] + 2) / 3);
    // Capped before the narrowing to a byte: 198 with a rise of 4 is stored as 200.
    met->relation[m.chara] = static_cast<std::uint8_t>(std::min(RelationCap, met->relation[m.chara] + rise));
  }
  Run().charmDone = 1;
  return 1;
}

void AfterCharm(bool took) {
  if (took) {
    Run().state = MeetMenuMain;
  } else {
    // A charm that fails leads straight to the fight; MeetFightAction reads this mark to choose
    // the smaller drop.
    Run().block->provoked = 1;
    Run().state = MeetMenuFight;
  }
}

// Called when exactly one caster was counted, so the -1 for none does not arise there. It must
// read the same members array that the count came from.
int FirstAble(bool insight) {
  for (int k = 0; k < MeetPartySlots; ++k) {
    const MeetingMember& m = Run().members[k];
    if (m.unit != nullptr && (insight ? m.insight : m.charm)) return k;
  }
  return -1;
}

// --- the states ------------------------------------------------------------------------------

void MeetMainMenu() {
  int insightCasters = 0, charmCasters = 0;
  // Counted again at every visit, since a cast made in between can change who is still able to
  // act.
  CollectMeetingCasters(Run().members, &insightCasters, &charmCasters);
  const int row = ChooseMainRow();
  switch (row) {
    case RowRecruit: Run().state = MeetMenuRecruit; break;
    case RowTalk: Run().state = MeetMenuTalk; break;
    case RowFight: Run().state = MeetMenuFight; break;
    case RowInsight:
      if (insightCasters == 0) {
        // The state stays at the main menu, so the choices come up again after the line. The same
        // holds after a lone caster's insight.
        SomeMemberSays({NobodyCanCastLine});
      } else if (insightCasters == 1) {
        PerformInsight(FirstAble(true));
      } else {
        Run().state = MeetMenuInsightCaster;
      }
      break;
    case RowCharm:
      if (charmCasters == 0) SomeMemberSays({NobodyCanCastLine});
      else if (charmCasters == 1) AfterCharm(PerformCharm(FirstAble(false)) != 0);
      else Run().state = MeetMenuCharmCaster;
      break;
    // Takes both the leave row and the -1 of a stopped input.
    default: Run().state = MeetMenuLeave; break;
  }
}

void MeetRecruitAction() {
  const UnitRecord* met = MetUnit();
  if (!Friendly()) {
    if (met != nullptr) MetSays(RefusalLine(*met));
    Run().state = MeetMenuMain;
    return;
  }
  // The dismissal screen runs only when the party is full. If nobody leaves, the meeting returns
  // to the menu and the met character does not join.
  if (PartyCount() < FullParty || MakeRoomByDismissal() == 1) {
    FinishMeeting(MeetJoins);
    return;
  }
  Run().state = MeetMenuMain;
}

void TalkToMet(const UnitRecord& met) {
  int slot = 0, region = 0;
  // An informant with no hint to give falls through to the same talk as everyone else.
  if (IsInformant(met) && PickEventHint(&slot, &region)) {
    MetSays({EventHintText(region, EventTargetPlaceName(SlotAt(slot).Page, slot))});
    return;
  }
  const int running = RandomRunningEventSlot();
  // With no event running the draw is skipped. Otherwise 0 to 49 tells the event's message and 50
  // to 99 a rumour.
  if (running == NoRunningSlot || Random() % 100 >= RumourOrMessageSplit) {
    MetSays({PickRumourText(met)});
    return;
  }
  const std::string message = EventMessageOfSlot(running);
  // A quest without a message to tell falls back on a rumour.
  MetSays({message.empty() ? PickRumourText(met) : message});
}

void MeetTalkAction() {
  const UnitRecord* met = MetUnit();
  if (met != nullptr) {
    const int score = MeetScore();
    // The chance in percent is the score above 100: at 130, draws 0 to 29 give this line; at
    // exactly 100 it never comes.
    if (score > FriendlyFrom && Random() % 100 < score - FriendlyFrom) MetSays(WishToFightLine(*met));
    else TalkToMet(*met);
  }
  Run().state = MeetMenuMain;
}

void MeetFightAction() {
  UnitRecord* met = MetUnit();
  if (met != nullptr) {
    // Refreshed so that the relation drop goes to the members present now.
    CollectMeetingCasters(Run().members, nullptr, nullptr);
    const int drop = Run().block->provoked ? ProvokedFightDrop : FightDrop;
    for (const MeetingMember& m : Run().members) {
      if (m.unit == nullptr || m.chara < 0 || m.chara >= CharaCount) continue;
      // The floor at 0 comes before the narrowing: 40 less 50 would otherwise wrap to 246 in a
      // byte and turn dislike into high regard.
      met->relation[m.chara] = static_cast<std::uint8_t>(std::max(0, met->relation[m.chara] - drop));
    }
    // A character keeps what it now thinks of the party.
    if (Run().block->leaderChara != NoLeaderChara) {
      // Must follow the loop above, so that the record receives the lowered relations.
      if (CharaRecord* record = GetCharaRecord(Run().block->leaderChara)) record->unit = *met;
    }
  }
  // Outside the test for the met character, so the choice to fight ends the meeting in either
  // case.
  FinishMeeting(MeetFight);
}

void ChooseCasterState(bool insight) {
  const int k = ChooseCaster(insight ? "眼識" : "魅了", insight);
  // Cancelling costs nothing and does not provoke the met character.
  if (k < 0) {
    Run().state = MeetMenuMain;
    return;
  }
  if (insight) {
    PerformInsight(k);
    Run().state = MeetMenuMain;
  } else {
    AfterCharm(PerformCharm(k) != 0);
  }
}

void MeetGroupTask(std::uintptr_t argument) {
  // Run() reaches this object, so it has to live for the whole task and be made before any helper
  // is called.
  OpenMeetRun open;
  open->block = reinterpret_cast<MeetingBlock*>(argument);
  // A stop request left over from earlier input would otherwise end the first menu at once.
  g_CommandInput.stopRequest = 0;
  ResetInputWidgets();
  const UnitRecord* met = MetUnit();
  if (met == nullptr) {
    FinishMeeting(MeetPart);
    return;
  }
  // It comes along of its own accord.
  if (MeetScore() > JoinOnOwnAbove && PartyCount() <= MostToJoinOnOwn && !DislikesParty()) {
    MetSays(JoiningOnOwnLine(*met));
    FinishMeeting(MeetJoins);
    return;
  }
  if (Friendly()) MetSays(GreetingLine(Run().block->leaderChara, *met));
  while (!Run().finished) {
    switch (Run().state) {
      case MeetMenuMain: MeetMainMenu(); break;
      case MeetMenuRecruit: MeetRecruitAction(); break;
      case MeetMenuTalk: MeetTalkAction(); break;
      case MeetMenuFight: MeetFightAction(); break;
      case MeetMenuInsightCaster: ChooseCasterState(true); break;
      case MeetMenuCharmCaster: ChooseCasterState(false); break;
      // MeetMenuLeave has no case of its own and ends here as a parting.
      default: FinishMeeting(MeetPart); break;
    }
  }
}

void MeetGroupEnd(std::uintptr_t argument) {
  auto* block = reinterpret_cast<MeetingBlock*>(argument);
  ReleaseInputWidgets();
  HideHudCaption();
  // Set last, after the widgets and caption are gone, so whoever waits on it finds the screen
  // cleared.
  if (block != nullptr) block->menuDone = 1;
}

}  // namespace

void StartMeetGroup(MeetingBlock* block) {
  if (block == nullptr) return;
  // A meeting that does not finish (its task killed) parts.
  block->meetResult = MeetPart;
  // The task and its end handler both keep this raw pointer, so the block must stay valid until
  // menuDone is set.
  const auto argument = reinterpret_cast<std::uintptr_t>(block);
  if (StartTask(MeetGroupTask, argument, MeetGroupEnd, argument)) return;
  // No task means no end handler, so the mark is set here to keep a waiting caller from waiting
  // forever; the result stays MeetPart.
  block->menuDone = 1;
}
