/*
 * Plays the fixed scenes of the story: castle gate, ferry, sealed stone, grail, riddle statue, and
 * the speeches before certain battles. A starter hands the caller's block to a task body; the body
 * may move the block's state on, and the completion sets it back to 0, after an autosave except
 * for the sealed stone. A body that shows people fills a StoryStage, begins the scene, lets the
 * members speak and ends it. Scenario flags and switches in the game header remember what was seen
 * or won. The functions at the end start no task.
 */
#include "event/story/StoryEvents.h"

#include <cstdio>
#include <string>
#include <cstring>

#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "world/state/SceneWords.h"
#include "engine/sound/SoundSystem.h"
#include "event/screens/ProfilePanel.h"
#include "event/screens/ScriptScreens.h"
#include "event/story/FixedEventLines.h"
#include "event/story/StoryRules.h"
#include "event/story/StoryStage.h"
#include "field/main/FieldAutoSave.h"
#include "event/screens/Notices.h"
#include "world/records/GameHeader.h"
#include "town/hall/AudienceRules.h"
#include "ui/SpeechStyle.h"
#include "world/common/GameRandom.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemRegistry.h"
#include "world/records/CharaPlaces.h"
#include "world/records/ScenarioHeader.h"
#include "world/state/Calendar.h"
#include "world/state/Party.h"
#include "world/state/ScenarioFlags.h"
#include "world/state/Unit.h"
#include "world/story/StoryComposers.h"
#include "world/story/StoryFiles.h"
#include "world/tables/CharaTable.h"
#include "world/tables/StoryTemplates.h"

namespace {

constexpr int kGuardTemplate = 247;
constexpr int kFerrymanTemplate = 136;
constexpr int kStatueTemplate = 110;
constexpr int kGoldenBell = 293;
constexpr int kFlagStatueSpoke = 60;
constexpr int kFlagStoneSeen = 61;
constexpr int kFlagFerrySeen = 62;
constexpr int kSceneTypeGate = 1;
constexpr int kLordMusic = 25;
constexpr int kFirstAdversary = 214;
constexpr int kProudVoice = 3;

const char* UnitNameOfChara(int c) {
  const UnitRecord* u = GetCharaUnit(c);
  return u != nullptr ? u->name : "";
}

void Narrate(StoryLines lines, std::size_t from = 0) {
  for (std::size_t i = from; i < lines.count; ++i) SayStory(StoryNarration, 0, FillStoryMarkers(lines.lines[i].text));
}
void MemberSays(StoryStage& stage, StoryLines lines) {
  for (std::size_t i = 0; i < lines.count; ++i) SayMember(stage, lines.lines[i].speaker, lines.lines[i].text);
}

// A composer writes into a text block of its own (its writer always leaves
// room for the closing zero); the block goes as soon as the text is read.
std::string Composed(int (*compose)(char*, std::size_t)) {
  // Without a buffer the text is empty and the scene goes on. strnlen keeps the read inside the
  // buffer, and the copy is made before the buffer is freed because the markers are filled
  // afterwards.
  char* block = nullptr;
  if (!AllocTextBuffer(&block)) return std::string();
  compose(block, StoryTextBufferSize);
  const std::string text(block, strnlen(block, StoryTextBufferSize));
  FreeAndNull(&block);
  return FillStoryMarkers(text.c_str());
}

// The audience itself: the person who comes tells the story and speaks.
void Audience(StoryStage& stage, int k) {
  const int m = ReigningParent();
  int person = -1;
  // In situation 1 character 4 comes if present and hidden; else 5 under the same conditions, but
  // only while 4's sub-state is 5; else the reigning parent. In other situations the parent comes
  // only if present, and person stays -1 if not.
  if (k == 1) {
    const CharaRecord* prince = GetCharaRecord(4);
    const CharaRecord* princess = GetCharaRecord(5);
    if (CharaStateIs(4, CharaPresent, CharaPresent) && prince->placeKind == CharaPlaceHidden) person = 4;
    else if (CharaStateIs(5, CharaPresent, CharaPresent) && princess->placeKind == CharaPlaceHidden && CharaSubState(4) == 5) person = 5;
    else person = m;
  } else if (CharaStateIs(m, CharaPresent, CharaPresent)) {
    person = m;
  }
  StageOne(stage, person < 0 ? CourtTemplate : 0, person >= 0 ? GetCharaUnit(person) : nullptr);
  MarkSeen(stage.group[0].Unit);
  BeginStoryScene(stage, -1);
  // The texts follow the template of the unit that was staged, not person: the court has its own
  // pair, 241 and 242 share one speech, and the rest use the default one.
  const int templ = UnitTemplateNumber(stage.group[0].Unit);
  SayStory(StoryNarration, 0, Composed(templ == CourtTemplate ? ComposeEventText1 : ComposeEventText2));
  int (*speech)(char*, std::size_t) = ComposeEventText3;
  if (templ == 241 || templ == 242) speech = ComposeEventText4;
  if (templ == CourtTemplate) speech = ComposeAudienceText1;
  const std::string line = Composed(speech);
  if (k == 1 && (person == 4 || person == 5)) {
    ShowStoryLine(StoryByMember, 1, line, &stage.group[0].Unit);
    const int yes = AskTwoOptions(0, 0) == 1;
    CloseScriptMessage();
    if (yes) {
      if (PartyCount() < PartySlotCount) PartyAdd(PartyCount(), person);
      else AddFollower(person);
    }
  } else {
    SayStory(StoryByMember, 1, line, &stage.group[0].Unit);
  }
  // Outside situation 2 the flag is set whoever came and whatever the answer was, so saying no to
  // the child sets it as well.
  if (k == 2) GiveFirstAudienceRewards(0, kSceneTypeGate);
  else SetScenarioFlag(FlagChildCame);
}

void CastleAudienceBody(std::uintptr_t a) {
  auto* block = reinterpret_cast<StoryTaskBlock*>(a);
  const int s = AudienceSituation();
  const int c = AudienceCase(s);
  const int town = CurrentTownIndex();
  const int type = town >= 0 && town < static_cast<int>(g_ScenarioHeader.towns.size()) ? g_ScenarioHeader.towns[town].type : 0;
  const int m = ReigningParent();
  const GateOutcome gate = CastleGate(s, c, type, CharaSubState(m) == 7 || CharaSubState(m) == 8);
  StoryStage stage;
  switch (gate.scene) {
    case GateScene::EmptyGate:
      BeginStoryScene(stage, -1);
      SayStory(StoryNarration, 0, GateEmptyLine);
      break;
    case GateScene::Guard:
      StageTemplates(stage, {kGuardTemplate});
      MarkSeen(stage.group[0].Unit);
      BeginStoryScene(stage, -1);
      SayMember(stage, 1, gate.guardLine);
      break;
    case GateScene::Audience: Audience(stage, s); break;
  }
  EndStoryScene(stage);
  // The result is written before the state, so a caller that sees state 3 can read value at once.
  block->value = gate.wayOn;
  block->state = 3;
}

// State 4 covers the save: the block turns 0 only when FieldAutoSave has returned, so a waiting
// caller does not move on during it.
void EndWithSave(std::uintptr_t a) {
  auto* block = reinterpret_cast<StoryTaskBlock*>(a);
  block->state = 4;
  FieldAutoSave();
  block->state = 0;
}
void EndPlain(std::uintptr_t a) { reinterpret_cast<StoryTaskBlock*>(a)->state = 0; }

// State 1 is set before the task starts, so it cannot overwrite a state the body sets. If no task
// could be started, the block returns to 0 and the caller does not wait for nothing. Body and
// completion share the block's address, so it must stay alive until state is 0 again.
void Start(TaskBody body, StoryTaskBlock* block, TaskCompletion end) {
  block->state = 1;
  if (StartTask(body, reinterpret_cast<std::uintptr_t>(block), end, reinterpret_cast<std::uintptr_t>(block)) == 0)
    block->state = 0;
}

void FerryBody(std::uintptr_t a) {
  auto* block = reinterpret_cast<StoryTaskBlock*>(a);
  Narrate(FerryHornLines());
  block->state = 2;
  StoryStage stage;
  StageTemplates(stage, {kFerrymanTemplate});
  MarkSeen(stage.group[0].Unit);
  BeginStoryScene(stage, -1);
  // The flag is read before it is set: on the first visit all boat lines are told, on later ones
  // the telling starts at index 1.
  const bool seen = TestScenarioFlag(kFlagFerrySeen) != 0;
  if (!seen) SetScenarioFlag(kFlagFerrySeen);
  Narrate(FerryBoatLines(), seen ? 1 : 0);
  EndStoryScene(stage);
}

void SealedStoneBody(std::uintptr_t) {
  if (TestScenarioFlag(kFlagStoneSeen) == 0) {
    SetScenarioFlag(kFlagStoneSeen);
    Narrate(StoneFirstLines());
  } else {
    SayStory(StoryNarration, 0, FillStoryMarkers(StoneLaterLine));
  }
}

void GrailBody(std::uintptr_t) {
  // The grail works only in the month the header holds as doubleMonth; in another month the lines
  // of failure are told and the switch stays as it was.
  if (g_GameHeader.month == g_GameHeader.doubleMonth) {
    g_GameHeader.storySwitch108 = 1;
    Narrate(GrailWorksLines());
  } else {
    Narrate(GrailFailsLines());
  }
}

bool HoldsBell() {
  // The kind is tested along with the number, because a table number has a meaning only within its
  // kind. Only the party's own items are searched.
  for (const std::int32_t s : g_ItemContainers.partyItems.serials)
    if (ItemSlotKind(s) == ItemKindItem && ItemTableNumber(s) == kGoldenBell) return true;
  return false;
}

std::string Month(int m) {
  char text[16] = {};
  MonthTextOf(m, text);
  return text;
}

void RiddleBody(std::uintptr_t a) {
  auto* block = reinterpret_cast<StoryTaskBlock*>(a);
  const bool spoke = TestScenarioFlag(kFlagStatueSpoke) != 0;
  // The bell is needed only until the statue has spoken. Without it the body returns with state
  // still 1, and the completion then saves and clears the block.
  if (!spoke) {
    if (!HoldsBell()) {
      Narrate(StatueStoneLines());
      return;
    }
    Narrate(BellLines());
  }
  block->state = 2;
  StoryStage stage;
  StageTemplates(stage, {kStatueTemplate});
  MarkSeen(stage.group[0].Unit);
  BeginStoryScene(stage, -1);
  if (!spoke) {
    // Set before the riddle is asked, so a failed try does not ask for the bell again.
    SetScenarioFlag(kFlagStatueSpoke);
    MemberSays(stage, StatueFirstGreeting());
  } else {
    MemberSays(stage, StatueLaterGreeting(Random() % 3));
  }
  int months[8] = {};
  bool right = RiddleMonths(months);
  if (right) {
    // The first question is fixed at position 2; RiddlePositions fills the four after it.
    int positions[5] = {2};
    RiddlePositions(positions + 1);
    // A wrong answer does not end the loop: all five questions are asked, and one miss is enough
    // to fail. An answer is right when it matches truth, so saying no to a proposal with truth 0
    // is correct.
    for (int q = 0; q < 5; ++q) {
      const int p = positions[q];
      int truth = 0;
      const int proposal = RiddleProposal(months, p, &truth);
      char text[256] = {};
      if (q == 0)
        std::snprintf(text, sizeof text, RiddleFirstQuestion, Month(months[0]).c_str(), Month(months[1]).c_str(),
                      Month(months[2]).c_str(), Month(months[p]).c_str(), Month(proposal).c_str());
      else
        std::snprintf(text, sizeof text, RiddleQuestion, Month(months[p]).c_str(), Month(proposal).c_str());
      ShowStoryLine(StoryByMember, 1, text, &stage.group[0].Unit);
      const int yes = AskTwoOptions(0, 0) == 1;
      CloseScriptMessage();
      if (yes != (truth != 0)) right = false;
    }
  }
  if (right) g_GameHeader.storySwitch116 = 1;
  SayMember(stage, 1, right ? RiddlePassedLine : RiddleFailedLine);
  EndStoryScene(stage);
}

}  // namespace

void StartCastleAudience(StoryTaskBlock* block) { Start(CastleAudienceBody, block, EndWithSave); }
void StartFerry(StoryTaskBlock* block) { Start(FerryBody, block, EndWithSave); }
void StartSealedStone(StoryTaskBlock* block) { Start(SealedStoneBody, block, EndPlain); }
void StartGrailPlaced(StoryTaskBlock* block) { Start(GrailBody, block, EndWithSave); }
void StartRiddleStatue(StoryTaskBlock* block) { Start(RiddleBody, block, EndWithSave); }

void RunTrappedChestNarration() { SayStory(StoryNarration, 0, FillStoryMarkers(TrappedChestLine)); }
void RunGuardedChestScene() { RunTrappedChestNarration(); }

void RunFarLordGreeting() {
  StartSound(EditionSoundId(kLordMusic), nullptr, MusicKey);
  const StoryLines lines = FarLordLines();
  const UnitRecord* lord = GetCharaUnit(34);
  for (std::size_t i = 0; i < lines.count; ++i)
    SayStory(StoryByMember, 1, FillStoryMarkers(lines.lines[i].text), lord);
}

void RunFinalDialogue() {
  const UnitRecord* adversary = GetCharaUnit(1);
  if (adversary == nullptr) return;
  // His templates are numbered in a row from 214, so 214 gives index 0 and 216 gives 2.
  const int index = UnitTemplateNumber(*adversary) - kFirstAdversary;
  SayStory(StoryByMember, 1, FillStoryMarkers(FinalOpening(index), nullptr, adversary->name), adversary);
  const int child = FinalDialogueChild();
  // A negative child means that nobody accuses him; the opening and the closing are still said.
  if (child >= 0) {
    const UnitRecord* voice = GetCharaUnit(child);
    const int other = child == 4 ? 5 : 4;
    const int m = ReigningParent();
    auto fill = [&](const char* text) {
      std::string s = FillStoryMarkers(text, UnitNameOfChara(2), adversary->name, UnitNameOfChara(other));
      const std::string parent = UnitNameOfChara(m);
      // The parent's name is not among the values given to FillStoryMarkers, so ▲ is replaced
      // here. The search goes on behind the inserted name, so the loop ends even if the name
      // contains the mark itself, and an empty name just removes it.
      for (std::size_t at = s.find("▲"); at != std::string::npos; at = s.find("▲", at + parent.size()))
        s.replace(at, std::string("▲").size(), parent);
      return s;
    };
    const StoryLines accusation = ChildAccusation(FinalSituationChild(child));
    const int slot = FindPartySlot(child);
    for (std::size_t i = 0; i < accusation.count; ++i) {
      if (slot != NoPartySlot) {
        SayStory(StoryByParty, slot + 1, fill(accusation.lines[i].text), voice);
      } else {
        // A follower has no party panel to speak from: her profile panel
        // shows above the line, in its low place, as the battle's top row
        // would cover the upper one (closing the line hides it).
        ShowProfilePanel(voice, 0, 1);
        ShowScriptMessage(StoryByFollower, 0, 3, fill(accusation.lines[i].text).c_str());
        WaitScriptKey();
      }
    }
    const int variant = TplByte(*adversary, 24) == kProudVoice ? 1 : 0;
    SayStory(StoryByMember, 1, fill(AdversaryReply(FinalSituationReply(child), variant)), adversary);
  }
  SayStory(StoryByMember, 1, FillStoryMarkers(FinalClosing(index), nullptr, adversary->name), adversary);
}

void RunBattleStoryScene(int which) {
  if (which == 1) RunFinalDialogue();
  if (which == 2) RunFarLordGreeting();
}
