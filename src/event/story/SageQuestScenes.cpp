/*
 * Plays the special quests' scenes and answers the hooks through which the field, battle and towns
 * reach them. An occurrence is first asked whether it fires and then started by the same number,
 * while the fairies' scenes begin from a touched group or from the return point. A scene usually
 * fills a local stage, speaks its table of lines and calls the quest rule that changes the records
 * at a fixed point between them. That point matters, because names, units and party slots are
 * looked up as they stand at that moment. The shared state is the quest block behind Q().
 */
#include "event/story/QuestStateAccess.h"
#include "event/story/SageQuestScenes.h"

#include <cstring>
#include <string>

#include "world/groups/EncounterGroup.h"
#include "world/groups/EncounterGroups.h"
#include "world/groups/GroupFillers.h"
#include "battle/meeting/MeetGroup.h"
#include "battle/setup/UnitArrivals.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "world/state/SceneWords.h"
#include "event/screens/ProfilePanel.h"
#include "event/screens/RecruitPrompt.h"
#include "event/screens/ScriptScreens.h"
#include "event/script/SceneRequest.h"
#include "event/story/SageQuests.h"
#include "event/story/StoryLines.h"
#include "event/story/StoryStage.h"
#include "ui/hud/HudDraw.h"
#include "event/story/Occurrences.h"
#include "event/story/SageQuestServices.h"
#include "event/screens/Notices.h"
#include "event/screens/ScreenCover.h"
#include "event/story/StoryEvents.h"
#include "field/main/FieldAutoSave.h"
#include "ui/common/Cp932Text.h"
#include "world/records/GameHeader.h"
#include "world/gen/NewGameSteps.h"
#include "world/maps/WorldTiles.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"

namespace {

constexpr int kTalkingUnit = 64;
constexpr int kSpiritFirstTemplate = 230;
// The tavern's scene type and a facility scene member's message kind.
constexpr int kFacilityMemberMessage = 5;
constexpr int kSmokePictures = 4;
constexpr int kSmokeFastDelay = 2;  // twice over 16 frames
constexpr int kSmokeSlowDelay = 8;  // once over 32 frames
constexpr int kAnimateOnce = 1;
constexpr int kAnimateLoop = 3;


// A line of a table: members speak in their own voice, the quest member as a
// party speaker in his, narration as it is.
void Say(StoryStage& stage, const StoryLine& line, int questSlot, const char* square = nullptr,
         const char* circle = nullptr) {
  // Speakers other than the two special marks count from 1, so speaker 1 is the stage's group[0];
  // a table must not name a member the stage has not filled. A quest member who can't be found has
  // his line told as narration, so the text is never lost.
  const std::string text = FillStoryMarkers(line.text, square, circle);
  if (line.speaker == LineNarration) {
    SayStory(StoryNarration, 0, text);
  } else if (line.speaker == LineQuestMember) {
    const UnitRecord* u = questSlot >= 0 ? GetPartySlotUnit(questSlot) : nullptr;
    // Party slots count from 0 here but from 1 as speakers: slot 2 speaks as 3.
    if (u != nullptr) SayStory(StoryByParty, questSlot + 1, text, u);
    else SayStory(StoryNarration, 0, text);
  } else {
    SayStory(StoryByMember, line.speaker, text, &stage.group[line.speaker - 1].Unit);
  }
}

void SayAll(StoryStage& stage, StoryLines lines, int questSlot, const char* square = nullptr,
            const char* circle = nullptr) {
  for (std::size_t i = 0; i < lines.count; ++i) Say(stage, lines.lines[i], questSlot, square, circle);
}

// The length is bounded by the field, since a name that fills it may have no terminator. A missing
// character gives an empty name.
std::string CharaName(int id) {
  const UnitRecord* u = GetCharaUnit(id);
  return u != nullptr ? std::string(u->name, strnlen(u->name, sizeof u->name)) : std::string();
}

// The smoke over the bearer's panel: its four pictures twice quickly, then
// once slowly.
void ReaperSmoke(int partySlot) {
  SpriteHandle* smoke = nullptr;
  // The smoke is only decoration: with a bad slot or no free sprite it is left out and the
  // caller's scene goes on.
  if (partySlot < 0 || partySlot >= PartySlotCount || !CreateSprite(&smoke)) return;
  PlaceSprite(smoke, EditionCell(TransformEffect), HudMemberEffectX + HudPanelStep * partySlot, HudMemberEffectY,
              HudMarkerPriority);
  AnimateSprite(smoke, kSmokePictures, kSmokeFastDelay, kAnimateLoop, 0, 0);
  // The loop does not end by itself, so this wait decides how long it runs: 2 * 4 * 2 = 16 frames.
  // The slow pass adds 4 * 8 = 32, so the scene is held for 48 frames.
  WaitFrames(2 * kSmokePictures * kSmokeFastDelay);
  AnimateSprite(smoke, kSmokePictures, kSmokeSlowDelay, kAnimateOnce, 0, 0);
  WaitFrames(kSmokePictures * kSmokeSlowDelay);
  DestroySprite(&smoke);
}

}  // namespace

// The last line is kept back from the loop and shown on its own, so that it stays on screen while
// the menu is open. The table therefore needs at least one line.
void RunSpecialOffer() {
  StoryStage stage;
  StageOne(stage, 0, &Q().sage);
  MarkSeen(Q().sage);
  BeginStoryScene(stage, StorySceneMusic);
  const StoryLines offer = SpecialOfferLines();
  for (std::size_t i = 0; i + 1 < offer.count; ++i) Say(stage, offer.lines[i], -1);
  ShowStoryLine(StoryByMember, 1, FillStoryMarkers(offer.lines[offer.count - 1].text), &stage.group[0].Unit);
  // The fairy's armour is the deluxe edition's.
  const MenuTable offers{{.key = 1, .text = "剣の道"},   {.key = 2, .text = "精霊の剣"},
                         {.key = 3, .text = "死神の鎌"}, {.key = 4, .text = "竜の王冠"},
                         {.key = 5, .text = "妖精の鎧", .shown = IsDeluxe}, {.key = 9, .text = "求めない"}};
  const int choice = AskStoryMenu(offers);
  CloseScriptMessage();
  SayStory(StoryByMember, 1, FillStoryMarkers(SpecialOfferAnswer(choice)), &stage.group[0].Unit);
  // The sage's answer to the choice comes first; a 0 from ChooseSpecialQuest only adds the line
  // about missing room.
  if (ChooseSpecialQuest(choice) == 0) SayStory(StoryByMember, 1, OfferNoRoomLine, &stage.group[0].Unit);
  EndStoryScene(stage);
  FieldAutoSave();
}

void RunSwordDeparture() {
  StoryStage stage;
  // Looked up before SwordDeparture runs, as the companion speaks as a party member. If he is not
  // in the party, the -1 turns his lines into narration.
  const int slot = FindPartySlot(Q().companion);
  SayAll(stage, SwordDepartureLines(), slot != NoPartySlot ? slot : -1);
  SwordDeparture();
}

// The dismissed pair starts at -1, so every early return and a refusal leave it so. The result
// tells whether the scene ran, not whether he joined: a refusal also returns 1.
int RunSwordReunion(int town, int* dismissed, int* dismissedSlot) {
  if (dismissed != nullptr) *dismissed = -1;
  if (dismissedSlot != nullptr) *dismissedSlot = -1;
  if (!SwordReunionDue(town)) return 0;
  const int id = Q().companion;
  UnitRecord* u = GetCharaUnit(id);
  if (u == nullptr) return 0;
  const UnitRecord* hero = GetPartySlotUnit(0);
  // Rebuilds the companion in his own record at the level of the member in slot 0, or at level 1
  // without one. This happens before the question, so it holds even if he is refused.
  CreateUnit(SwordMasterTemplate, 0, u, hero != nullptr ? UnitLevel(*hero) : 1, 1);
  const char* place = town >= 0 && town < static_cast<int>(g_ScenarioHeader.towns.size())
                          ? g_ScenarioHeader.towns[static_cast<std::size_t>(town)].name
                          : "";
  // He speaks as a facility scene's member: his profile panel beside the line.
  ScriptMessageBlock panel{};
  // A copy of the unit, so it has to be taken after CreateUnit has rebuilt him.
  panel.Unit = *u;
  panel.Speaker = 1;
  const StoryLines lines = SwordReunionLines();
  for (std::size_t i = 0; i < lines.count; ++i) {
    ShowProfilePanel(u, 0, 0);
    ShowStoryLine(kFacilityMemberMessage, 1, FillStoryMarkers(lines.lines[i].text, nullptr, place), u);
    // No key is awaited after the last line, which stays up while the recruit prompt asks.
    if (i + 1 < lines.count) WaitScriptKey();
  }
  int word0 = -1, word1 = -1;
  const int joins = RecruitPrompt(SceneTypeTavern, 0, 0, &panel, &word0, &word1);
  CloseScriptMessage();
  if (!joins) {
    ShowProfilePanel(u, 0, 0);
    SayStory(kFacilityMemberMessage, 1, FillStoryMarkers(SwordRefusalLines().lines[0].text), u);
  } else {
    if (dismissed != nullptr) *dismissed = word0;
    if (dismissedSlot != nullptr) *dismissedSlot = word1;
  }
  HideProfilePanel();
  // Called for both answers, so the quest also learns of a refusal; only a companion who joins is
  // marked as seen.
  SwordReunion(joins);
  if (joins) MarkSeen(*u);
  return 1;
}

void RunSpiritScene() {
  StoryStage stage;
  StageTemplates(stage, {Q().spiritsWon[0], Q().spiritsWon[1], Q().spiritsWon[2]});
  BeginStoryScene(stage, StorySceneMusic);
  const int slot = FindPartySlot(Q().spiritBearer);
  const StoryLines lines = SpiritLines();
  // Stops one line short: the last line follows the transformation, and Say then fetches the
  // bearer's unit afresh, with whatever the change made of it.
  for (std::size_t i = 0; i + 1 < lines.count; ++i) Say(stage, lines.lines[i], slot);
  SpiritTransform();
  Say(stage, lines.lines[lines.count - 1], slot);
  EndStoryScene(stage);
  (void)kSpiritFirstTemplate;
}

// Needs no stage, since both lines are narration. The party slot only places the smoke; the
// transformation finds its bearer without it.
void RunReaperScene(int partySlot) {
  const StoryLines lines = ReaperLines();
  const std::string name = CharaName(Q().scytheBearer);  // before the transformation renames him
  SayStory(StoryNarration, 0, FillStoryMarkers(lines.lines[0].text));
  ReaperSmoke(partySlot);
  ReaperTransform();
  SayStory(StoryNarration, 0, FillStoryMarkers(lines.lines[1].text, nullptr, name.c_str()));
}

void RunDragonScene() {
  StoryStage stage;
  BeginStoryScene(stage, StorySceneMusic);
  const StoryLines lines = DragonLines();
  // Four lines come before the transformation and the rest after it: a table of seven would split
  // into 0-3 and 4-6. The extra count test keeps a shorter table from being read past its end.
  for (std::size_t i = 0; i < 4 && i < lines.count; ++i) Say(stage, lines.lines[i], -1);
  DragonTransform();
  for (std::size_t i = 4; i < lines.count; ++i) Say(stage, lines.lines[i], -1);
  EndStoryScene(stage);
}

#if defined(ORV_EDITION_DELUXE)
namespace {
// An index outside the name table gives an empty string, which ReturnPlaceName turns into its
// general wording.
std::string RegionNameAt(int index) {
  if (index < 0 || index >= RegionNameCount) return {};
  return std::string(FieldText(g_World.regionNames[index], RegionNameSize));
}

// Where the fairies bring their hero back: the town or the dungeon where he
// fell; on the world map the special area the party stands in (its cell of
// terrain 3, 4 or 5 names region 0, 1 or 2), else the region of the block
// where he fell. A record that names nothing readable says "あの場所".
std::string ReturnPlaceName() {
  const int place = Q().returnPlace;
  std::string name;
  if (Q().returnKind == LocationTown) {
    if (place >= 0 && place < static_cast<int>(g_ScenarioHeader.towns.size())) name = g_ScenarioHeader.towns[place].name;
  } else if (Q().returnKind == LocationDungeon) {
    if (place >= 0 && place < static_cast<int>(g_ScenarioHeader.dungeons.size()))
      name = g_ScenarioHeader.dungeons[place].name;
  } else {
    // The special area is judged by the cell the party stands on now, but the block below by the
    // recorded return cell. Zero is a valid area, hence the test for not negative.
    if (const int area = SpecialAreaAt(g_SceneBlock.worldX, g_SceneBlock.worldY); area >= 0) {
      name = RegionNameAt(area);
    } else if (g_World.OnMap(Q().returnX, Q().returnY)) {
      const int block = BlockIndexAt(Q().returnX, Q().returnY);
      if (block >= 0 && block < static_cast<int>(g_World.blocks.size()))
        name = RegionNameAt(g_World.blocks[static_cast<std::size_t>(block)].nameIndex);
    }
  }
  return name.empty() ? "あの場所" : name;
}
}  // namespace

void RunFairyCourt() {
  StoryStage stage;
  StageTemplates(stage, {FairyCourtTemplates[0], FairyCourtTemplates[1], FairyCourtTemplates[2],
                         FairyCourtTemplates[3], FairyCourtTemplates[4]});
  BeginStoryScene(stage, StorySceneMusic);
  const std::string place = ReturnPlaceName();
  SayAll(stage, FairyCourtLines(), -1, place.c_str());
  // The stage moves on before the autosave, so the save is taken with the court already held.
  Q().fairyStage = 2;
  EndStoryScene(stage);
  FieldAutoSave();
}

// The bearer is rebuilt as the fairies' hero before the question is asked, so the scene shows his
// new figure. Yes or no, FairyReturnEnd closes the quest step; only a missing unit leaves
// everything unchanged.
void RunFairyReturn() {
  const int id = Q().fairyBearer;
  UnitRecord* u = GetCharaUnit(id);
  if (u == nullptr) return;
  char name[NameSize] = {};
  // The new name is made from the old one, so it must be built before CreateUnit overwrites the
  // record. It is copied back in afterwards, over the template's name.
  FairyHeroName(u->name, name, sizeof name);
  const UnitRecord* hero = GetPartySlotUnit(0);
  CreateUnit(FairyHeroTemplate, 0, u, hero != nullptr ? UnitLevel(*hero) : 1, 1);
  std::memcpy(u->name, name, sizeof name);
  if (CharaRecord* c = GetCharaRecord(id)) c->state = c->subState = 4;
  StoryStage stage;
  StageOne(stage, 0, u);
  BeginStoryScene(stage, StorySceneMusic);
  const StoryLines lines = FairyReturnLines();
  for (std::size_t i = 0; i + 1 < lines.count; ++i) Say(stage, lines.lines[i], 1, name);
  ShowStoryLine(StoryByMember, 1, FillStoryMarkers(lines.lines[lines.count - 1].text, name), u);
  const int yes = AskTwoOptions(0, 0) == 1;
  CloseScriptMessage();
  // With the party full a member must first be sent away over the field.
  const int joins = yes && (PartyCount() < PartySlotCount || BattleFieldDismissal() == 1);
  if (!joins) SayAll(stage, FairyRefusalLines(), -1);
  FairyReturnEnd(joins ? 1 : 0);
  EndStoryScene(stage);
}
#else
void RunFairyCourt() {}
void RunFairyReturn() {}
#endif

// --- the hooks the other layers call ---------------------------------------------------------

int OccurrenceFires(int n) {
  switch (n) {
    case OccurrenceOffer: return SpecialOfferDue();
    case OccurrenceCompanion: return SwordStep();
    case OccurrenceSpirits: return SpiritsDue();
    case OccurrenceReaper: return ReaperFires();
    case OccurrenceDragon: return DragonDue();
    // This one does its work inside the query and answers 0, so no scene is started for it. Asking
    // about it is therefore not free of effects.
    case OccurrenceDeparture: FairyDeparture(); return 0;
    default: return 0;
  }
}

// The scene runs to its end inside this call. The running word is cleared for an unknown number
// too, or whoever waits on it would wait forever.
void StartOccurrenceScene(int n, OccurrenceSceneBlock* block) {
  switch (n) {
    case OccurrenceOffer: RunSpecialOffer(); break;
    case OccurrenceCompanion: RunSwordDeparture(); break;
    case OccurrenceSpirits: RunSpiritScene(); break;
    case OccurrenceReaper: RunReaperScene(block->a); break;
    case OccurrenceDragon: RunDragonScene(); break;
    default: break;
  }
  block->running = 0;
}

int QuestItemOfFoe(int foeType) { return DragonStoneFor(foeType); }
void QuestItemHandedOut(int number) { DragonStoneHandedOut(number); }

// The value 0xffff stands for nobody, given when another quest runs or the sword quest has no
// companion yet.
int SpecialQuestReservedChara() { return Q().type == QuestSword && Q().companion >= 0 ? Q().companion : 0xffff; }
void SpecialQuestTakeBackItem(int id) { TakeBackQuestWeapon(id); }
void SpecialQuestCheckWeapon(UnitRecord* unit, int swapped) { QuestWeaponRefresh(unit, swapped); }
void SetupSpecialQuestsStep(int) { SetUpSpecialQuests(); }
void QuestLetterHook(int id) { QuestLetterSent(id); }
void QuestItemUnequipHook(int partySlot, std::int32_t serial) { QuestUnequipHook(partySlot, serial); }

// The order decides which quest gets the contact: a dragon guardian anywhere, then a fairy on the
// world map, then the court. Reaching the second step means creature is still 0, so off the world
// map the fairy branch is skipped.
int QuestContact(EncounterGroup* group) {
  if (group == nullptr) return 0;
  int creature = DragonGuardianFor(group->encounterClass);
  if (creature != 0) {
    // The old members are cleared before the single creature is put in, so the touched group
    // fights as that creature alone.
    ClearGroupMembers(group);
    MakeSingleMonsterGroup(group, creature);
    return 2;
  }
  if (LocationKind == LocationWorldMap) {
    const int x = g_SceneBlock.worldX, y = g_SceneBlock.worldY;
    // Terrain 32 is tried before 33; on any other ground FairyFor is asked with 0.
    creature = FairyFor(IsTerrain32(x, y) ? 32 : IsTerrain33(x, y) ? 33 : 0);
  }
  if (creature != 0) {
    ClearGroupMembers(group);
    MakeSingleMonsterGroup(group, creature);
    // Set only for fairies, after the group is refilled; a dragon guardian keeps the kind its
    // group has.
    group->mapUnitKind = kTalkingUnit;
    return 2;
  }
  // The court uses up the contact without touching the group, so the answer is 1 and no battle
  // follows.
  if (FairyCourtDue()) {
    RunFairyCourt();
    return 1;
  }
  return 0;
}

void QuestReturnCheck() {
  if (!AtQuestReturnPoint()) return;
  RunFairyReturn();
  // Saves after the scene whichever answer was given, so a refusal is recorded as well.
  FieldAutoSave();
}


// Empty slots are ruled out first; otherwise a bearer field holding -1 or 0xffff would match them.
// Quests without a bearer listed here answer 0 for everyone.
int IsQuestMember(int partySlot) {
  const int id = PartyMember(partySlot);
  if (id < 0 || id == 0xffff) return 0;
  switch (g_GameHeader.specialQuestKind) {
    case QuestScythe: return id == Q().scytheBearer ? 1 : 0;
#if defined(ORV_EDITION_DELUXE)
    case QuestFairies: return id == Q().fairyBearer ? 1 : 0;
#endif
    default: return 0;
  }
}

// Acts only on a unit built from the reaper's template; other revived members keep what the battle
// gave them. The cell plays no part.
void RestoreRevivedMember(int, UnitRecord* unit) {
  if (unit != nullptr && UnitTemplateNumber(*unit) == ReaperTemplate) RestoreFullStats(unit);
}
