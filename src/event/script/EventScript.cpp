/*
 * Plays one script of an event page. RunEventScript picks the script, resolves its scene and feeds
 * the lines to RunLine, which hands each to a handler until the result becomes 0 or ScriptLost or
 * the lines run out. A ScriptRun carries the state between handlers. In a map scene they talk to a
 * second task through a SceneRequest: a code is posted as pending, and the script waits for the
 * status to change. A map scene can stay up between two scripts when the result names an immediate
 * page.
 */
#include "event/script/EventScript.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "world/groups/EncounterGroups.h"
#include "battle/state/BattleState.h"
#include "engine/common/TaskScheduler.h"
#include "engine/common/WorkingState.h"
#include "world/state/SceneWords.h"
#include "engine/sound/SoundSystem.h"
#include "event/common/script/ScriptParser.h"
#include "event/common/script/ScriptReport.h"
#include "event/runtime/RoleQueries.h"
#include "event/screens/ItemOverflow.h"
#include "event/screens/LetterView.h"
#include "event/screens/ProfilePanel.h"
#include "event/screens/RecruitPrompt.h"
#include "event/screens/ScreenCover.h"
#include "event/screens/ScriptScreens.h"
#include "event/script/PageChain.h"
#include "event/script/ScriptValues.h"
#include "event/slots/EventSetUp.h"
#include "event/slots/EventSlot.h"
#include "ui/hud/FieldHud.h"
#include "battle/request/BattleTask.h"
#include "battle/scenes/MapScenes.h"
#include "town/frame/FacilityCover.h"
#include "world/records/GameHeader.h"
#include "world/state/SeenBits.h"
#include "ui/SpeechStyle.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemRegistry.h"
#include "world/letters/Letters.h"
#include "world/lists/ItemLists.h"
#include "world/records/SpeechAbility.h"
#include "world/state/Party.h"
#include "world/state/PartyExp.h"
#include "world/state/RunningSlot.h"
#include "world/state/ScenarioFlags.h"
#include "world/state/ScenePosition.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"
#include "world/tables/EventTable.h"

ScriptStateBlock ScriptState;
// Holds a copy of the last speaker's unit and the panel flag. RecruitPrompt takes both from here
// when it shows the profile panel again after a cancelled dismissal.
ScriptMessageBlock g_ScriptMessageBlock;

namespace {

constexpr int EventSceneGroupCode = 32;
constexpr std::uint8_t EventGroupFamily = 3;
// Added to a scene group index to form the request's UnitIndex, while a party member is posted by
// the bare slot index. Group member 2 is therefore posted as 7.
constexpr int OpposingSlotBase = 5;
constexpr int ImmovableTemplate = 245;
constexpr int StatusChangeLast = 8;
constexpr int TurnsPerLevel = 4;
constexpr int SpeakerSceneFirst = 6;
constexpr int SpeakerSceneLast = 10;
constexpr int NarrationStyle = 1;
constexpr int FacilityMemberFlag = 3;

// DoMessage chooses the kind from the speaker and the place. Map scenes use MsgParty,
// MsgSceneMember and MsgNarration; the others belong to facilities, where a party speaker still
// gets MsgParty when the facility's screen is not open and the page is shown over the field.
enum MessageKind : int {
  MsgFacilityParty = 0,
  MsgParty = 1,
  MsgSceneMember = 2,
  MsgNarration = 3,
  MsgFacilityNarration = 4,
  MsgFacilityMember = 5,
};

// Shared by the gain and the lose commands. DoLose acts on the first four kinds and ignores the
// two for experience.
enum GainKind : int { GainWeapon = 0, GainItem = 1, GainGold = 2, GainLevelGold = 3, GainExp = 4, GainLevelExp = 5 };

enum StatusChange : int {
  StatusClear = 0,
  HpToTenth = 9,
  HpUp = 10,
  HpDown = 11,
  MpUp = 12,
  MpDown = 13,
};

// The request the map-scene task reads: it outlives one script when the
// scene goes on into an immediate page.
SceneRequest g_LiveRequest;
// Index of the encounter group built for the running scene, -1 when there is none.
int g_sceneGroup = -1;
bool g_sceneLeftUp = false;
int g_sceneLeftUpPrevious = SceneNone;

bool IsFacilityScene(int scene) { return (scene >= 5 && scene <= 10) || (scene >= 12 && scene <= 17) || scene == 19; }
// Both 0 and -1 mark an unused entry. Other values need not be one of the Entry constants, since
// DoLeave can write a unit's serial into Kind.
bool IsEmptyMember(const EventSceneMember& m) { return m.Kind == 0 || m.Kind == -1; }

// The result steers the run: 0 or ScriptLost stops it after the current line, and the value left
// at the end is tried as the number of the next page. The request is null outside a map scene, so
// handlers check mapScene before they use it.
struct ScriptRun {
  EventSceneMember* group;
  int slot;
  int which;
  int page;
  int level;
  int event;
  int sceneType;
  bool facility;
  bool mapScene;
  bool overField;
  SceneRequest* request;
  int result;
  int lastCode;
  ScriptLines* lines;  // the script's lines, on the stack of the task that runs it
};

void Fault(const ScriptRun& run, const char* reason) {
  ReportScriptFault(run.event, run.page, run.which == ScriptWhichSecond, run.lines->Current + 1, reason);
}

// A line whose arguments do not parse: reported, and a result-giving line
// gives 0.
void BadLine(ScriptRun& run, bool givesResult) {
  ScriptFault fault;
  // The line is checked a second time just to get an exact reason. The general wording serves when
  // the check finds none or the script has no current line. A result of 0 also ends the script
  // here, while a bad line that gives no result is passed over.
  if (run.lines->Current < run.lines->Count) CheckScriptLine(run.lines->Lines[run.lines->Current], &fault);
  Fault(run, fault.Reason != nullptr ? fault.Reason : "the arguments do not parse");
  if (givesResult) run.result = 0;
}

void ClearMessageBlock() { std::memset(&g_ScriptMessageBlock, 0, sizeof g_ScriptMessageBlock); }

void CloseMessage() {
  CloseScriptMessage();
  ClearMessageBlock();
}

// Waits until the map-scene task has served the request. A scene whose
// task is gone (it could not start, or was ended) answers "done".
void AwaitStatus(SceneRequest& request) {
  while (request.Status == SceneStatusPending) {
    if (SceneTaskRunning() == 0) {
      request.Status = SceneStatusDone;
      break;
    }
    WaitFrames(1);
  }
}

// A request is posted only once the one before it was served (the scene's
// first showing may still be under way), then waited for.
void AwaitScene(ScriptRun& run, int code, int unitIndex) {
  AwaitStatus(*run.request);
  // Code and unit index are filled in before the status turns pending, since the pending status is
  // what hands the request over.
  run.request->Code = code;
  run.request->UnitIndex = unitIndex;
  run.request->Status = SceneStatusPending;
  AwaitStatus(*run.request);
}

// Script numbers count from 1, so 3 means group[2]. An unused entry gives null, the same as a
// number out of range.
EventSceneMember* SceneMember(ScriptRun& run, int n) {
  if (n < 1 || n > EventEntryCount) return nullptr;
  EventSceneMember& m = run.group[n - 1];
  return IsEmptyMember(m) ? nullptr : &m;
}

// A party slot from a script number: $ the focus character, else 1-5
// capped at the party size. -1 when there is nobody.
int PartyIndexFor(const EventSlot& s, int n) {
  if (n == ScriptFocusArg) {
    const int slot = s.FocusChara >= 0 ? FindPartySlot(s.FocusChara) : NoPartySlot;
    return slot == NoPartySlot ? -1 : slot;
  }
  const int count = PartyCount();
  if (n < 1 || count == 0) return -1;
  // A number beyond the party falls back to the last member: with three in the party, 5 becomes 3
  // and gives index 2.
  return (n > count ? count : n) - 1;
}

// A party slot 1-5 (or $) that must be occupied, -1 otherwise.
int OccupiedIndexFor(const EventSlot& s, int n) {
  if (n == ScriptFocusArg) return PartyIndexFor(s, n);
  // Nothing is capped here, unlike in PartyIndexFor: 5 with three in the party gives -1, so a
  // status or relation line for an empty place affects nobody instead of the last member.
  if (n < 1 || n > PartyCount()) return -1;
  return n - 1;
}

std::string Expand(const ScriptRun& run, std::string_view text, bool* ok) {
  std::string out;
  ScriptFault fault;
  *ok = ExpandScriptText(text, out, run.slot, ScriptVariableValue, &fault) != 0;
  if (!*ok) Fault(run, fault.Reason != nullptr ? fault.Reason : "the text is malformed");
  return out;
}

// --- \ms -----------------------------------------------------------------------

int PanelFlagOf(const EventSceneMember& m) {
  // Entry kinds from EntryShopkeeper to EntryFalcon hide their numbers at once. For the rest,
  // difficulty 2 or 3 hides them until the met bit for that template and portrait is set, which
  // JoinParty does.
  if (m.Kind >= EntryShopkeeper && m.Kind <= EntryFalcon) return 1;
  const int difficulty = RunningSlotDifficulty();
  if ((difficulty == 2 || difficulty == 3) && TestMetBit(UnitTemplateNumber(m.Unit), UnitPortrait(m.Unit)) == 0)
    return 1;
  return 0;
}

void DoMessage(ScriptRun& run) {
  int speaker = 0;
  std::string_view text;
  if (!ParseMessageLine(*run.lines, &speaker, &text)) return BadLine(run, false);
  bool ok = false;
  // Parsing and expansion come before anything on screen changes, so a malformed line leaves the
  // open message as it is.
  const std::string expanded = Expand(run, text, &ok);
  if (!ok) return;
  // A message still open from the line before is read first: two lines in
  // a row are both seen, the question after them with its menu.
  ReadOpenScriptMessage();
  const EventSlot& s = SlotAt(run.slot);

  // Narration is the fallback: it stays when the number fits no range, the focus character is not
  // in the party, or the party is empty. Scene speakers 6 to 10 stand for group[0] to group[4].
  enum class Who { Narration, Party, Member } who = Who::Narration;
  const UnitRecord* unit = nullptr;
  int number = speaker;
  const EventSceneMember* member = nullptr;
  if (speaker == ScriptFocusArg) {
    const int index = PartyIndexFor(s, speaker);
    if (index >= 0) {
      who = Who::Party;
      number = index + 1;
    }
  } else if (speaker >= 1 && speaker <= PartySlotCount) {
    const int count = PartyCount();
    if (count > 0) {
      who = Who::Party;
      number = speaker > count ? count : speaker;
      // Searches downward from the capped number for a member able to speak. If 4 is asked for and
      // 3 is unable, as 4 is, but 2 is able, then 2 speaks. When nobody down to 1 can, the capped
      // number is kept. The focus character is taken without this search.
      for (int n = number; n >= 1; --n) {
        const UnitRecord* u = GetPartySlotUnit(n - 1);
        if (u != nullptr && TplByte(*u, tpl::Speech) == SpeechAble) {
          number = n;
          break;
        }
      }
    }
  } else if (speaker >= SpeakerSceneFirst && speaker <= SpeakerSceneLast) {
    member = &run.group[speaker - SpeakerSceneFirst];
    who = Who::Member;
  }
  if (who == Who::Party) unit = GetPartySlotUnit(number - 1);
  if (who == Who::Member) unit = &member->Unit;
  // This must come before the styling below, which dereferences the unit for anyone but the
  // narrator.
  if (who == Who::Party && unit == nullptr) who = Who::Narration;

  const char* styled = who == Who::Narration ? ExpandSpeechByStyle(NarrationStyle, expanded.c_str())
                                             : ExpandSpeechFor(*unit, expanded.c_str());
  const std::string shown = styled != nullptr ? styled : expanded;

  ClearMessageBlock();
  if (unit != nullptr) g_ScriptMessageBlock.Unit = *unit;
  g_ScriptMessageBlock.Speaker = who == Who::Narration ? 0 : number;

  int kind = 0, flag = 0, messageSpeaker = 0;
  if (run.mapScene) {
    if (who == Who::Party) kind = MsgParty, messageSpeaker = number;
    // Scene speakers are renumbered from 1 for the window: speaker 8 becomes 8 - 5 = 3.
    if (who == Who::Member) kind = MsgSceneMember, messageSpeaker = number - (SpeakerSceneFirst - 1);
    if (who == Who::Narration) kind = MsgNarration;
  } else {
    if (who == Who::Member) {
      const int panel = PanelFlagOf(*member);
      ShowProfilePanel(unit, panel, 0);
      g_ScriptMessageBlock.PanelFlag = static_cast<std::uint8_t>(panel);
      kind = MsgFacilityMember;
      flag = FacilityMemberFlag;
      messageSpeaker = number - (SpeakerSceneFirst - 1);
    }
    if (who == Who::Party) kind = run.overField ? MsgParty : MsgFacilityParty, messageSpeaker = number;
    if (who == Who::Narration) kind = MsgFacilityNarration;
  }
  ShowScriptMessage(kind, messageSpeaker, flag, shown.c_str());
}

// --- results -----------------------------------------------------------------------

void DoYesNo(ScriptRun& run) {
  int a = 0, b = 0, c = 0;
  if (!ParseArgsLine(*run.lines, CmdYesNo, &a, &b, &c)) return BadLine(run, true);
  const int choice = AskTwoOptions(run.overField ? 1 : 0, 0);
  // Yes takes the line's first number and no the second. Either may be 0, which ends the script
  // after this line.
  run.result = choice == 1 ? a : b;
  CloseMessage();
}

void DoBattle(ScriptRun& run) {
  int a = 0, b = 0, c = 0;
  if (!ParseArgsLine(*run.lines, CmdBattle, &a, &b, &c)) return BadLine(run, true);
  if (!run.mapScene) {
    Fault(run, "a battle outside a map scene");
    run.result = 0;
    return;
  }
  WaitFrames(1);
  AwaitStatus(*run.request);
  // Posted by hand instead of through AwaitScene, so that the sounds stop between handing over the
  // battle and waiting for its end.
  run.request->Code = SceneCodeBattle;
  run.request->Status = SceneStatusPending;
  StopAllSounds();
  AwaitStatus(*run.request);
  // A win gives a and a flight b. Any other status, the "done" set for a vanished task included,
  // counts as ScriptLost and ends the script.
  run.result = run.request->Status == SceneStatusWon ? a : run.request->Status == SceneStatusFled ? b : ScriptLost;
}

// The scene member becomes a party character.
bool JoinParty(const UnitRecord& memberUnit) {
  // Works on a copy, so setting up relations does not alter the scene member the caller still
  // holds.
  UnitRecord unit = memberUnit;
  // A unit whose serial is already on record keeps that character. Otherwise a free slot is taken
  // and cleared before the unit is written into it, and without a free slot the joining fails.
  int id = FindCharaBySerial(unit.serial);
  if (id < 0) {
    InitRelationsOf(&unit);
    id = FindFreeCharaSlot();
    if (id == NoChara) return false;
    DeleteChara(id);
    AddCharaFromUnit(id, &unit);
  }
  // Someone already in the party counts as joined, and nothing below is repeated for them.
  if (FindPartySlot(id) != NoPartySlot) return true;
  if (PartyCount() >= PartySlotCount) return false;
  InitRelationsToward(id);
  PartyAdd(PartyCount(), id);
  ClearCharaStamp(id);
  if (CharaRecord* record = GetCharaRecord(id)) record->state = CharaPresent;
  const UnitRecord* joined = GetCharaUnit(id);
  const int templ = joined != nullptr ? UnitTemplateNumber(*joined) : 0;
  const int portrait = joined != nullptr ? UnitPortrait(*joined) : 0;
  SetEventBit(static_cast<std::uint16_t>(templ));
  SetMetBit(templ, portrait);
  MarkCharacterSeen(templ, portrait);
  return true;
}

void DoRecruit(ScriptRun& run) {
  int m = 0, a = 0, b = 0;
  if (!ParseArgsLine(*run.lines, CmdRecruit, &m, &a, &b)) return BadLine(run, true);
  EventSceneMember* member = SceneMember(run, m);
  if (member == nullptr) {
    Fault(run, "no such scene member");
    run.result = 0;
    return;
  }
  const int yes = RecruitPrompt(run.sceneType, run.mapScene ? 1 : 0, run.overField ? 1 : 0, &g_ScriptMessageBlock,
                                nullptr, nullptr);
  // The a result needs both a yes and a successful joining. A refusal never reaches JoinParty and
  // gives b, as does a joining that fails.
  run.result = yes != 0 && JoinParty(member->Unit) ? a : b;
  CloseMessage();
}

// --- the scene's people -----------------------------------------------------------

void DoFollow(ScriptRun& run) {
  int n = 0, b = 0, c = 0;
  if (!ParseArgsLine(*run.lines, CmdPlaceGroup, &n, &b, &c)) return BadLine(run, false);
  EventSlot& s = SlotAt(run.slot);
  EventSceneMember* member = SceneMember(run, n);
  if (member == nullptr) return Fault(run, "no such scene member");
  EventFollower* free = nullptr;
  // Takes the first follower place whose id is -1. When none is free, the line does nothing and
  // reports no fault.
  for (EventFollower& f : s.EventFollowerSlot)
    if (f.FollowerId == -1) {
      free = &f;
      break;
    }
  if (free == nullptr) return;
  const EventRecord* record = g_EventSlotRecords[run.slot];
  const EventUnitEntry& entry = record->Pages[run.page - 1].Head.Entries[n - 1];
  // An EntryEarlier entry refers back to page A, entry B, and the follower is recorded under that
  // origin. If page 4 refers to page 2, entry 3, the record says 2 and 3, not page 4 and its own
  // entry number.
  free->Page = entry.Kind == EntryEarlier ? entry.A : run.page;
  free->Entry = entry.Kind == EntryEarlier ? entry.B : n;
  free->Unit = member->Unit;
  free->FollowerId = AddFollowerRecord(run.event, free->Page, free->Entry, &free->Unit);
}

void DoLeave(ScriptRun& run, bool forGood) {
  int n = 0, b = 0, c = 0;
  const int code = forGood ? CmdMemberLeaves : CmdMemberAway;
  if (!ParseArgsLine(*run.lines, code, &n, &b, &c)) return BadLine(run, false);
  EventSlot& s = SlotAt(run.slot);
  // The last remaining member cannot be sent away, whichever number the line gives.
  if (PartyCount() <= 1) return;
  const int index = PartyIndexFor(s, n);
  if (index < 0) return;
  const int chara = PartyMember(index);
  FinishEventsHoldingChara(chara);
  const UnitRecord* unit = GetCharaUnit(chara);
  if (unit == nullptr) return;
  if (forGood) {
    // The first entry still waiting for a left companion takes this unit's serial as its kind, so
    // it no longer matches EntryLeftCompanion in later searches.
    for (int i = 0; i < EventEntryCount; ++i)
      if (run.group[i].Kind == EntryLeftCompanion) {
        run.group[i].Kind = unit->serial;
        break;
      }
  }
  // The scene is told while the member still has the slot, because the posted index is a party
  // index and PartyRemove below would make it mean someone else or nobody.
  if (run.mapScene) AwaitScene(run, forGood ? SceneCodeMemberLeaves : SceneCodeMemberAway, index);
  if (!forGood) {
    // A member who is only away is copied into the event slot, which is where DoComeBack finds the
    // unit. The focus is cleared, so $ names nobody until it is set again.
    s.LeftCompanionUnit = *unit;
    s.LeftCompanion = chara;
    s.FocusChara = -1;
  }
  PartyRemove(index);
  SetCharaGone(chara, forGood ? 1 : 0);
}

void DoComeBack(ScriptRun& run) {
  if (run.lines->Current == 0) return;  // the first line only marks the scene
  // When the command is the first line, RunEventScript has already spawned the group with the
  // companion included. From here on it is a later line, and the companion has to be added to a
  // scene that is already running.
  EventSlot& s = SlotAt(run.slot);
  if (s.LeftCompanion == -1) return;
  for (int i = 0; i < EventEntryCount; ++i) {
    EventSceneMember& m = run.group[i];
    if (m.Kind != EntryLeftCompanion) continue;
    m.Unit = s.LeftCompanionUnit;
    EncounterGroup* group = nullptr;
    int index = -1;
    // The index stays -1 when there is no group or adding fails. The entry then has its unit, but
    // the scene is told nothing.
    if (g_sceneGroup >= 0 && GetEncounterGroup(g_sceneGroup, &group)) index = AddGroupMember(group, &m.Unit);
    if (run.mapScene && index >= 0) {
      {
        // The member stands for the entry it fills, as a spawned one would.
        SceneActor& actor = run.request->Actors[i];
        actor.Mode = m.Mode;
        actor.Member = index;
        actor.Kind = m.Kind;
      }
      AddSceneMemberUnit(index);
      AwaitScene(run, SceneCodeComeBack, index + OpposingSlotBase);
    }
    return;
  }
}

// --- gains and losses -------------------------------------------------------------

std::int64_t ShownExp(std::int64_t n) {
  // Scales only the number in the caption: 100 reads as 200 on difficulty 1 and as 50 on
  // difficulty 3. AwardPartyExp is given the unscaled amount.
  const int difficulty = RunningSlotDifficulty();
  if (difficulty == 1) return n * 2;
  if (difficulty == 3) return n / 2;
  return n;
}

// Clamps before narrowing: a negative amount becomes 0, and one above INT32_MAX becomes INT32_MAX
// instead of wrapping.
std::uint32_t ExpAward(std::int64_t n) {
  return static_cast<std::uint32_t>(n < 0 ? 0 : n > INT32_MAX ? INT32_MAX : n);
}

void GiveItem(ScriptRun& run, bool weaponTable, int number) {
  const int kind = InstanceKindOf(number, weaponTable ? 1 : 0);
  // A unique item is not made twice: nothing is added if the party holds it, an existing instance
  // is reused, and a new one is made only when none is found. It is recorded as lent in each of
  // these cases. An ordinary item gets a new instance every time.
  if (IsUniqueTableItem(weaponTable, number)) {
    if (!PartyHoldsTableItem(weaponTable, number)) {
      std::int32_t serial = FindItemByKind(kind, number);
      if (serial < 0) serial = NewInstanceOf(kind, number);
      if (serial >= 0) AddPartyItem(serial);
    }
    if (!RecordLentItem(run.slot, weaponTable, number)) Fault(run, "more than 50 lent items");
    return;
  }
  const std::int32_t serial = NewInstanceOf(kind, number);
  if (serial >= 0) AddPartyItem(serial);
}

void DoGain(ScriptRun& run) {
  int kind = 0, n = 0, c = 0;
  if (!ParseArgsLine(*run.lines, CmdGain, &kind, &n, &c)) return BadLine(run, true);
  // Set first, so that an unknown kind or item is reported but the script goes on. Only a 0 from
  // ItemOverflow turns it into 0, which ends the script before the caption appears or the item is
  // given.
  run.result = 1;
  char text[96] = {};
  std::int64_t amount = 0;
  switch (kind) {
    case GainWeapon:
    case GainItem: {
      const bool weaponTable = kind == GainWeapon;
      if (InstanceKindOf(n, weaponTable ? 1 : 0) == ItemKindNone) return Fault(run, "no such item");
      if (ItemOverflow(run.sceneType, 0) == 0) {
        run.result = 0;
        return;
      }
      std::snprintf(text, sizeof text, "%s%s", ItemNameOf(n, weaponTable ? 1 : 0), "を手にいれた。");
      // The caption waits for the player's input, so the item arrives after the announcement has
      // been read. Gold and experience below follow the same order.
      ShowCaptionKey(text, run.overField ? 1 : 0);
      GiveItem(run, weaponTable, n);
      return;
    }
    case GainGold:
    case GainLevelGold:
      amount = kind == GainGold ? n : LevelGold(n);
      std::snprintf(text, sizeof text, "%lld%s", static_cast<long long>(amount), "Ｇを手にいれた。");
      ShowCaptionKey(text, run.overField ? 1 : 0);
      ChangePartyGold(amount);
      return;
    case GainExp:
    case GainLevelExp:
      amount = kind == GainExp ? n : LevelExp(n);
      std::snprintf(text, sizeof text, "%lld%s", static_cast<long long>(ShownExp(amount)), "の経験値を得た。");
      ShowCaptionKey(text, run.overField ? 1 : 0);
      AwardPartyExp(ExpAward(amount), 0);
      return;
    default:
      return Fault(run, "no such gain");
  }
}

void DoLose(ScriptRun& run) {
  int kind = 0, n = 0, c = 0;
  if (!ParseArgsLine(*run.lines, CmdLose, &kind, &n, &c)) return BadLine(run, false);
  const EventSlot& s = SlotAt(run.slot);
  switch (kind) {
    case GainWeapon:
    case GainItem: {
      const bool weaponTable = kind == GainWeapon;
      // The focus character is named as holder only while in the party; otherwise -1 is passed.
      const int holder = s.FocusChara >= 0 && FindPartySlot(s.FocusChara) != NoPartySlot ? s.FocusChara : -1;
      TakeBackItem(n, weaponTable, holder);
      if (IsUniqueTableItem(weaponTable, n)) ForgetLentItem(run.slot, weaponTable, n);
      return;
    }
    case GainGold:
      // Widened before the sign changes, because negating the smallest int would overflow.
      ChangePartyGold(-static_cast<std::int64_t>(n));
      return;
    case GainLevelGold:
      ChangePartyGold(-LevelGold(n));
      return;
    default:
      return;
  }
}

// --- status and relations ---------------------------------------------------------

void ChangeStatus(UnitRecord& u, int change, int level) {
  std::uint16_t* w = u.working;
  const int maxHp = w[ValMaxHp], maxMp = w[ValMaxMp];
  // Integer tenth, but at least 1, so a change has an effect on small values too: 57 gives 5 and 7
  // gives 1.
  auto tenth = [](int v) { return v / 10 > 0 ? v / 10 : 1; };
  switch (change) {
    case StatusClear: SetUnitStatus(&u, 0, 0); break;
    case HpToTenth: w[ValHp] = static_cast<std::uint16_t>(tenth(maxHp)); break;
    case HpUp: {
      const int hp = w[ValHp] + tenth(maxHp);
      w[ValHp] = static_cast<std::uint16_t>(hp > maxHp ? maxHp : hp);
      break;
    }
    case HpDown: {
      // Losses take a tenth of the current value, gains a tenth of the maximum. With 45 of 120 HP,
      // HpUp gives 45 + 12 = 57 and HpDown gives 45 - 4 = 41. HP never drops below 1 this way.
      const int hp = w[ValHp] - tenth(w[ValHp]);
      w[ValHp] = static_cast<std::uint16_t>(hp < 1 ? 1 : hp);
      break;
    }
    case MpUp: {
      const int mp = w[ValMp] + tenth(maxMp);
      w[ValMp] = static_cast<std::uint16_t>(mp > maxMp ? maxMp : mp);
      break;
    }
    case MpDown: {
      const int mp = w[ValMp] - tenth(w[ValMp]);
      // With 0 MP the tenth is still 1, so mp is -1 here. Without the floor, the cast to 16 bits
      // would store 65535.
      w[ValMp] = static_cast<std::uint16_t>(mp < 0 ? 0 : mp);
      break;
    }
    default:
      // Changes 1 to 8 select one status bit each: change 3 sets 1 << 2 = 4, and at level 2 it
      // gets 2 * 4 = 8 turns. Numbers outside the handled range do nothing.
      if (change >= 1 && change <= StatusChangeLast) SetUnitStatus(&u, 1 << (change - 1), level * TurnsPerLevel);
      break;
  }
}

void DoStatus(ScriptRun& run) {
  int who = 0, change = 0, c = 0;
  if (!ParseArgsLine(*run.lines, CmdStatus, &who, &change, &c)) return BadLine(run, false);
  const EventSlot& s = SlotAt(run.slot);
  if (who >= SpeakerSceneFirst && who <= SpeakerSceneLast) {
    EventSceneMember& m = run.group[who - SpeakerSceneFirst];
    if (IsEmptyMember(m)) return;
    ChangeStatus(m.Unit, change, run.level);
    if (run.mapScene) {
      // The change was made to the script's own entry, so the encounter group is built again from
      // the entries. The earlier request must be served first, because the respawn rewrites the
      // actors in it. The new request is left pending; whoever posts next waits for it.
      AwaitStatus(*run.request);
      RespawnEventGroup(run.group, run.request, 1);
      run.request->Code = SceneCodeNone;
      run.request->Status = SceneStatusPending;
    }
    WaitFrames(1);
    return;
  }
  const int index = OccupiedIndexFor(s, who);
  if (index < 0) return;
  const int chara = PartyMember(index);
  FinishEventsListingA(chara);
  UnitRecord* unit = GetCharaUnit(chara);
  if (unit == nullptr || UnitTemplateNumber(*unit) == ImmovableTemplate) return;
  ChangeStatus(*unit, change, run.level);
}

void DoRelation(ScriptRun& run) {
  int a = 0, b = 0, n = 0;
  if (!ParseArgsLine(*run.lines, CmdRelation, &a, &b, &n)) return BadLine(run, false);
  const EventSlot& s = SlotAt(run.slot);
  // Both numbers must name occupied places, or nothing changes. The second number's character goes
  // to AddRelation as its first argument, so swapping the two changes the call.
  const int ia = OccupiedIndexFor(s, a), ib = OccupiedIndexFor(s, b);
  if (ia < 0 || ib < 0) return;
  AddRelation(PartyMember(ib), PartyMember(ia), n);
}

// --- letters -----------------------------------------------------------------------

// A letter is written in its sender's words; a sender without speech
// (style 255) writes the text as it stands.
std::string Styled(int style, const char* text) {
  // Each styling goes through the same shared speech text, so the result is returned as a string
  // of its own before DoLetter styles the next part. Without a styled result the plain text is
  // used.
  ExpandSpeechStyle(style, text);
  const char* out = SpeechText();
  return out != nullptr ? out : text;
}

void DoLetter(ScriptRun& run) {
  LetterSender sender;
  std::string_view text;
  if (!ParseLetterLine(*run.lines, &sender, &text)) return BadLine(run, false);
  bool ok = false;
  const std::string body = Expand(run, text, &ok);
  if (!ok) return;
  const EventSlot& s = SlotAt(run.slot);
  const int style = sender.Variable == -1 ? ScriptSpeechStyle(run.slot, -1, 0)
                                          : ScriptSpeechStyle(run.slot, sender.Variable, sender.Arg);
  std::string name;
  // A variable of -1 means the line spells out the sender's name. Entry names and character names
  // are looked up, and for any other variable the name stays empty.
  if (sender.Variable == -1)
    name = std::string(sender.Name);
  else if (sender.Variable >= VarEntryName1 && sender.Variable <= VarEntryName5)
    name = ScriptVariableValue(sender.Variable, sender.Arg, run.slot);
  else if (sender.Variable == VarCharaName)
    name = EventCharaName(sender.Arg, run.slot);
  (void)s;
  const std::string addressee = Styled(style, "⑳");
  const std::string closing = Styled(style, "⑥");
  const std::string styledBody = Styled(style, body.c_str());
  const std::int32_t serial = CreateLetter(-1, addressee.c_str(), name.c_str(), closing.c_str(), styledBody.c_str());
  // A failed creation ends the line before anything is queued, dated or shown.
  if (serial < 0) return;
  QueueSentLetter(serial);
  if (std::int32_t* date = GetLetterDate(serial)) {
    date[0] = g_GameHeader.day;
    date[1] = g_GameHeader.month;
    date[2] = g_GameHeader.year;
  }
  ShowReceivedLetter(serial);
  WaitFrames(1);
}

// --- the frame ---------------------------------------------------------------------

void RunLine(ScriptRun& run) {
  const int code = ScriptCommandCode(*run.lines);
  // Remembered past the loop, because RunEventScript closes the scene differently when the last
  // line run was a battle.
  run.lastCode = code;
  // The codes the map-scene task serves are written by their handlers, with
  // the request's status, so that a task never serves one twice.
  const bool served = code == SceneCodeBattle || code == SceneCodeMemberAway || code == SceneCodeMemberLeaves ||
                      code == SceneCodeComeBack;
  if (run.mapScene && !served) run.request->Code = code;
  int n = 0, b = 0, c = 0;
  switch (code) {
    case CmdMessage: DoMessage(run); break;
    case CmdWaitKey:
      WaitScriptKey();
      ClearMessageBlock();
      break;
    case CmdYesNo: DoYesNo(run); break;
    case CmdBattle: DoBattle(run); break;
    case CmdRecruit: DoRecruit(run); break;
    case CmdPlaceGroup: DoFollow(run); break;
    case CmdMemberAway: DoLeave(run, false); break;
    case CmdMemberLeaves: DoLeave(run, true); break;
    case CmdComeBack: DoComeBack(run); break;
    case CmdGain: DoGain(run); break;
    case CmdLose: DoLose(run); break;
    case CmdStatus: DoStatus(run); break;
    case CmdRelation: DoRelation(run); break;
    case CmdResult:
      if (!ParseArgsLine(*run.lines, CmdResult, &n, &b, &c)) return BadLine(run, true);
      run.result = n;
      break;
    case CmdLetter: DoLetter(run); break;
    // The 0 is what stops the loop in RunEventScript; lines after this one are not run.
    case CmdEnd: run.result = 0; break;
    default: break;  // no keyword: the line is skipped
  }
}

// True when an entry holds the left companion in the group while the page itself defines that
// entry as a reference to an earlier one. RunEventScript then spawns the companion with the group
// instead of waiting for CmdComeBack.
bool MemberStandsForStoredCompanion(const EventSceneMember* group, const EventPageHead& head) {
  for (int i = 0; i < EventEntryCount; ++i)
    if (group[i].Kind == EntryLeftCompanion && head.Entries[i].Kind == EntryEarlier) return true;
  return false;
}

bool IsImmediateWithScript(int slot, int page) {
  const EventRecord* record = g_EventSlotRecords[slot];
  // The page number comes from a script result and can be any integer, so it is checked against
  // the array size and the record's page count before it indexes Pages.
  if (record == nullptr || page < 1 || page > EventPageCount || page > record->Head.PageCount) return false;
  const EventPage& p = record->Pages[page - 1];
  return p.Head.PlaceKind == PlaceAsBefore && p.Head.SceneKind == 18 && p.Head.ConditionKind == 0 &&
         !ScriptIsEndOnly(p.FirstScript);
}

}  // namespace


void SpawnEventGroup(EventSceneMember* group, SceneRequest* request, int withCompanion) {
  const MapPosition at = PartyMapPosition();
  g_sceneGroup = CreateEncounterGroup(EncounterGroupPlace{EventSceneGroupCode, at.x, at.y});
  EncounterGroup* scene = nullptr;
  if (g_sceneGroup >= 0 && GetEncounterGroup(g_sceneGroup, &scene)) {
    scene->family = EventGroupFamily;
    g_EncounterGroups.current = g_sceneGroup;
  }
  for (int i = 0; i < EventEntryCount; ++i) {
    SceneActor& actor = request->Actors[i];
    // Reset before the checks, so that an entry skipped or not added reads as -1 and not as an
    // actor of an earlier scene.
    actor.Mode = actor.Member = actor.Kind = -1;
    const EventSceneMember& m = group[i];
    if (IsEmptyMember(m) || (m.Kind == EntryLeftCompanion && withCompanion == 0) || scene == nullptr) continue;
    const int index = AddGroupMember(scene, &m.Unit);
    if (index < 0) continue;
    actor.Mode = m.Mode;
    // The group index is stored because it need not equal the entry number: skipped entries take
    // no place in the group.
    actor.Member = index;
    actor.Kind = m.Kind;
  }
}

void RespawnEventGroup(EventSceneMember* group, SceneRequest* request, int withCompanion) {
  // The old group is removed first, so a repeated respawn does not pile up groups. The indices in
  // the request's actors are then written anew by SpawnEventGroup.
  if (g_sceneGroup >= 0) RemoveEncounterGroup(g_sceneGroup);
  g_sceneGroup = -1;
  SpawnEventGroup(group, request, withCompanion);
  // A scene on the field shows the group made again.
  if (SceneTaskRunning() != 0) ReplaceSceneGroupUnits();
}

int StartEventScene(SceneRequest* request, int code) {
  const int previous = CurrentScene;
  CurrentScene = SceneBattleField;
  SetHudModeA2();
  ResetBattleState();
  // The request is complete before the task starts, since the task is given its address. The
  // returned previous scene has to reach EndEventScene, which restores it.
  request->Code = code;
  request->Status = SceneStatusPending;
  request->UnitIndex = 0;
  // With every task slot taken the start is tried once a frame for a while;
  // a scene that never starts answers its requests "done".
  for (int frame = 0; StartSceneTask(request) == 0; ++frame) {
    // Outside a task there is no frame to wait for, so the start is tried just once.
    if (frame >= StartRetryFrames || !InTask()) break;
    WaitFrames(1);
  }
  return previous;
}

void EndEventScene(int previousScene) {
  StopSceneTask();
  // The task ends at its next state and releases the battle field.
  while (SceneTaskRunning() != 0 && InTask()) WaitFrames(1);
  RefreshPartyAfterScene();
  SetHudModeA1();
  CurrentScene = previousScene;
  // The group is removed after the wait above, so inside a task the scene has finished with it by
  // then.
  if (g_sceneGroup >= 0) RemoveEncounterGroup(g_sceneGroup);
  g_sceneGroup = -1;
  WaitFrames(1);
}

int EventSceneLeftUp() { return g_sceneLeftUp ? 1 : 0; }

void EndLeftOverEventScene() {
  if (!g_sceneLeftUp) return;
  // Cleared before EndEventScene, which lets frames pass; a call made during those frames then
  // finds nothing left to end.
  g_sceneLeftUp = false;
  EndEventScene(g_sceneLeftUpPrevious);
  StopAllSounds();
}

int RunEventScript(EventSceneMember* group, int slot, int which, int continuing) {
  ClearMessageBlock();
  const EventSlot& s = SlotAt(slot);
  const EventRecord* record = g_EventSlotRecords[slot];
  ScriptRun run{};
  run.group = group;
  run.slot = slot;
  run.which = which;
  // The first script belongs to the slot's current page, the second to the page before it. Page
  // and level are always taken as a pair.
  run.page = which == ScriptWhichFirst ? s.Page : s.PrevPage;
  run.level = which == ScriptWhichFirst ? s.PageLevel : s.PrevPageLevel;
  run.event = s.EventIndex;
  run.result = 1;
  run.lastCode = -1;
  ScriptLines lines;
  run.lines = &lines;
  // The profile panel a message or an offer showed goes with the script,
  // however the task running it ends.
  ScopeExit hidePanel([] { HideProfilePanel(); });
  if (record == nullptr || run.page < 1 || run.page > EventPageCount) {
    EndLeftOverEventScene();
    return 0;
  }
  const EventPage& page = record->Pages[run.page - 1];
  const char* text = which == ScriptWhichFirst ? page.FirstScript : page.SecondScript;
  ScriptFault fault;
  if (!SplitScript(lines, text, &fault) || lines.Count == 0) {
    ReportScriptFault(run.event, run.page, which == ScriptWhichSecond, 0,
                      fault.Reason != nullptr ? fault.Reason : "the script has no line");
    FreeScriptLines(lines);
    EndLeftOverEventScene();
    return 0;
  }
  const int firstCode = ScriptCommandCode(lines);
  // A new script that begins with the end command returns before any scene is built. A continuing
  // one goes on, so that a scene left up for it is taken over and closed further down.
  if (!continuing && firstCode == CmdEnd) {
    FreeScriptLines(lines);
    return 0;
  }

  ResolvedPage resolved;
  ResolvePage(slot, run.page, &resolved);
  run.sceneType = resolved.Scene;
  run.facility = IsFacilityScene(resolved.Scene);
  int previousScene = SceneNone;
  if (run.facility) {
    // Scenes 5 and 7 can run while their facility screen is closed. They are then treated as lying
    // over the field, which changes what RecruitPrompt hides and puts questions and captions low,
    // but they still get no scene task.
    if ((resolved.Scene == 5 || resolved.Scene == 7) && FacilityScreenOpen(resolved.Scene) == 0) {
      run.sceneType = SceneTypeOverField;
      run.overField = true;
    }
    EndLeftOverEventScene();
  } else {
    run.mapScene = true;
    run.overField = true;
    run.request = &g_LiveRequest;
    const int withCompanion = firstCode == CmdComeBack || MemberStandsForStoredCompanion(group, page.Head) ? 1 : 0;
    // A new scene is built unless this script continues one that was left up. A stored battle code
    // also forces a new one.
    if (!continuing || !g_sceneLeftUp || ScriptState.Request.Code == SceneCodeBattle) {
      EndLeftOverEventScene();
      // Sets all bits, so signed integer fields of the request start at -1.
      std::memset(&g_LiveRequest, 0xff, sizeof g_LiveRequest);
      SpawnEventGroup(group, &g_LiveRequest, withCompanion);
      previousScene = StartEventScene(&g_LiveRequest, SceneCodeNone);
    } else {
      g_sceneLeftUp = false;
      previousScene = g_sceneLeftUpPrevious;
      // The scene task keeps running across the change of script. It gets its request back with a
      // new group and a pending SceneCodeNone, in place of being stopped and started.
      g_LiveRequest = ScriptState.Request;
      RespawnEventGroup(group, &g_LiveRequest, withCompanion);
      g_LiveRequest.Code = SceneCodeNone;
      g_LiveRequest.Status = SceneStatusPending;
    }
    WaitFrames(1);
  }
  // A script that opens with a battle does not start the event music.
  if (firstCode != CmdBattle) StartSound(ScriptMusic, nullptr, MusicKey);

  for (;;) {
    RunLine(run);
    if (run.result == 0 || run.result == ScriptLost) break;
    if (!NextScriptLine(lines)) break;
  }
  FreeScriptLines(lines);
  if (IsScriptMessageOpen()) CloseMessage();

  if (run.facility) return run.result;
  if (run.result > 0 && IsImmediateWithScript(slot, run.result)) {
    // The result is also the next page's number. If that page follows at once, the request is
    // stored for the next call, and the scene stays up with its previous scene remembered. After a
    // closing battle the scene is ended here instead, and the next script builds its own.
    ScriptState.Request = g_LiveRequest;
    if (run.lastCode == CmdBattle) {
      EndEventScene(previousScene);
      StopAllSounds();
    } else {
      g_sceneLeftUp = true;
      g_sceneLeftUpPrevious = previousScene;
    }
    return run.result;
  }
  EndEventScene(previousScene);
  StopAllSounds();
  return run.result;
}
