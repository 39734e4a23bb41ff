// The special quests on a made scenario: the offer's conditions, the quest
// weapons' hooks and each quest's way to its end.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "battle/scenes/MapScenes.h"
#include "battle/setup/UnitArrivals.h"
#include "battle/state/BattleState.h"
#include "engine/common/TaskScheduler.h"
#include "event/screens/ScriptScreens.h"
#include "event/story/SageQuestScenes.h"
#include "world/state/SceneWords.h"
#include "event/story/StoryTestKit.h"
#include "event/story/SageQuests.h"
#include "event/story/Occurrences.h"
#include "world/common/GameRandom.h"
#include "event/story/SageQuestServices.h"
#include "event/story/StoryEvents.h"
#include "world/records/GameHeader.h"
#include "support/CurrentWorld.h"
#include "support/SampleScenarioFixture.h"
#include "world/gen/town/TownMaps.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemInstance.h"
#include "world/items/ItemRegistry.h"
#include "world/lists/ItemLists.h"
#include "world/maps/WorldTiles.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"

namespace {

// Drives the special quests through their hooks on one made scenario: each test sets the quest
// record, the bearer and his equipment by hand, calls the hook the game would call, and reads the
// result from the record, the header and the member's unit. Hooks that play scenes run inside a
// task, because such scenes wait for frames or keys. Chances are tested by seeding the shared
// generator, so the order and number of draws are part of what is checked.
constexpr int kQuestMember = 7;

class SpecialQuestTest : public SampleScenarioFixture {
 protected:
  void SetUp() override {
    SampleScenarioFixture::SetUp();
    Make(5, 2);
    for (int s = 0; s < PartySlotCount; ++s) g_PartyRecord.slots[s] = NoPartySlot;
    PartyAdd(0, 0);
    PartyAdd(1, kQuestMember);
    // Level 3 lies within the offer's limit: the sage still makes it at level 4 and no longer at
    // 5.
    SetUnitLevelByte(*GetCharaUnit(0), 3);
    g_GameHeader.specialQuestFinished = 0;
    g_GameHeader.specialQuestKind = 0;
    ResetTaskScheduler();
  }
  void TearDown() override {
    KillAllTasks();
    SampleScenarioFixture::TearDown();
  }
  // Runs the choice in a task (the gift's caption waits for a key).
  int Choose(int choice) {
    // Stays -1 if the task never gets to the choice, which no expected result equals.
    int result = -1;
    EXPECT_TRUE(storytest::RunInTask([&] { result = ChooseSpecialQuest(choice); }));
    return result;
  }
  static SpecialQuestState& Q() { return g_SpecialQuestState; }
  // Puts a quest under way without the sage's choice, so neither a weapon nor a bearer is set: a
  // test adds those itself. The type goes into both the record and the header, as the real choice
  // leaves it.
  static void Start(int type) {
    Q().type = static_cast<std::uint8_t>(type);
    Q().active = QuestUnderWay;
    Q().done = 0;
    g_GameHeader.specialQuestKind = static_cast<std::uint8_t>(type);
  }
  // Only makes the instance; the caller has to put the serial into an equipment place.
  static std::int32_t Weapon(int number) { return NewInstanceOf(InstanceKindOf(number, 1), number); }
  static UnitRecord& Member() { return *GetCharaUnit(kQuestMember); }
};

TEST_F(SpecialQuestTest, SageStandsOnAnOpenCellOfTheFirstTown) {
  int x = -1, y = -1;
  const UnitRecord* sage = nullptr;
  SageCell(&x, &y, &sage);
  ASSERT_NE(sage, nullptr);
  EXPECT_EQ(UnitTemplateNumber(*sage), SageTemplate);
  // The sage's own cell and its four neighbours must be walkable, so that he can be reached from
  // each side.
  for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}})
    EXPECT_EQ(TownTileAt(0, x + dx, y + dy), TownCellWalk) << dx << "," << dy;
  // A saved cell outside the town gives its entry cell.
  Q().sageX = 500;
  SageCell(&x, &y, nullptr);
  EXPECT_EQ(x, g_ScenarioHeader.towns[0].entranceX);
  EXPECT_EQ(y, g_ScenarioHeader.towns[0].entranceY);
}

TEST_F(SpecialQuestTest, OfferOnlyEarlyOnTheSagesCell) {
  int x = 0, y = 0;
  // The cell is looked up once, and each row then places the party relative to it.
  SageCell(&x, &y, nullptr);
  // The first row meets all conditions at the highest level allowed; each later row breaks exactly
  // one of them.
  struct Case {
    const char* what;
    int level, town, dx;
    int active, done;
    int due;
  } cases[] = {
      {"level 4 on his cell", 4, 0, 0, 0, 0, 1},
      {"level 5", 5, 0, 0, 0, 0, 0},
      {"another town", 1, 1, 0, 0, 0, 0},
      {"beside him", 1, 0, 1, 0, 0, 0},
      {"a quest under way", 1, 0, 0, 1, 0, 0},
      {"declined", 1, 0, 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SetUnitLevelByte(*GetCharaUnit(0), c.level);
    LocationKind = LocationTown;
    g_SceneBlock.worldPlaceIndex = c.town;
    g_SceneBlock.townX = x + c.dx;
    g_SceneBlock.townY = y;
    // Both flags are written in each round, or a row would inherit the quest or the refusal of the
    // one before.
    Q().active = static_cast<std::uint8_t>(c.active);
    Q().done = static_cast<std::uint8_t>(c.done);
    EXPECT_EQ(SpecialOfferDue(), c.due) << c.what;
  }
}

TEST_F(SpecialQuestTest, ChoosingGivesTheWeaponDecliningEndsIt) {
  EXPECT_EQ(Choose(3), 1);
  EXPECT_EQ(Q().type, QuestScythe);
  EXPECT_EQ(Q().active, QuestUnderWay);
  EXPECT_EQ(g_GameHeader.specialQuestKind, QuestScythe);
  EXPECT_EQ(g_GameHeader.specialQuestStarted, 1);
  bool held = false;
  // The belongings hold serials, so the scythe is recognised by the table number behind each.
  for (auto s : g_ItemContainers.partyItems.serials) held = held || ItemTableNumber(s) == ScytheWeapon;
  EXPECT_TRUE(held);

  // A second choice needs a record without a quest, so the first one is wiped.
  ResetSpecialQuestState(&Q());
  EXPECT_EQ(Choose(9), 1);
  // Declining also succeeds as a choice, but ends the quests for good: done in the record and
  // finished in the header, with no type.
  EXPECT_EQ(Q().done, 1);
  EXPECT_EQ(Q().type, 0);
  EXPECT_EQ(g_GameHeader.specialQuestFinished, 1);
  // The standard edition has no fifth quest: its choice declines.
  ResetSpecialQuestState(&Q());
  g_GameHeader.specialQuestFinished = 0;
  Choose(5);
  EXPECT_EQ(Q().type, IsDeluxe ? QuestFairies : QuestNone);
}

TEST_F(SpecialQuestTest, ReaperChanceGrowsAndIsCappedAtFifty) {
  Start(QuestScythe);
  Q().scytheBearer = kQuestMember;
  SetUnitLevelByte(Member(), 10);
  Member().wages = 999;
  EXPECT_EQ(ReaperChance(), 0);  // wages not yet 1000
  Member().wages = 1000;
  // The three places are emptied so that nothing he carries adds to the chance yet.
  for (int s = 0; s < 3; ++s) Member().slot16[s] = -1;
  Q().battleCounter = 2;
  // Five for each battle counted plus his level: 5 x 2 + 10 = 20.
  EXPECT_EQ(ReaperChance(), 5 * 2 + 10);
  Member().slot16[0] = 12;
  // Item 12 counts like two more battles: 5 x 4 + 10 = 30.
  EXPECT_EQ(ReaperChance(), 5 * (2 + 2) + 10);
  Q().battleCounter = 30;
  // Uncapped this would be 5 x 32 + 10 = 170.
  EXPECT_EQ(ReaperChance(), 50);
  // A bearer who left the party is forgotten.
  PartyRemove(1);
  // Asking for the chance has a side effect: it finds the bearer missing from the party and clears
  // him from the record.
  EXPECT_EQ(ReaperChance(), 0);
  EXPECT_EQ(Q().scytheBearer, NoBearer);
}

TEST_F(SpecialQuestTest, DragonNeedsEightStonesAndEveryFoundFlag) {
  Start(QuestDragon);
  Q().dragonBearer = kQuestMember;
  // The bearer must already be the young dragon, with the speech byte set, for the last change to
  // come due.
  SetTplU16(Member(), tpl::Number, YoungDragonTemplate);
  SetTplByte(Member(), tpl::Speech, 1);
  LocationKind = LocationWorldMap;
  // A cell of terrain 31 or 35 on the world.
  bool placed = false;
  for (int y = 0; y < 80 && !placed; ++y)
    for (int x = 0; x < 80 && !placed; ++x)
      if (IsTerrain31(x, y) || IsTerrain35(x, y)) {
        g_SceneBlock.worldX = x;
        g_SceneBlock.worldY = y;
        placed = true;
      }
  // The terrain depends on the scenario, so its absence skips the test instead of failing it.
  if (!placed) GTEST_SKIP() << "no such terrain in this scenario";
  auto give = [](int number) { AddPartyItem(NewInstanceOf(InstanceKindOf(number, 0), number)); };
  // The stones have eight consecutive numbers, so i = 0 to 7 gives one of each.
  for (int i = 0; i < 8; ++i) give(FirstDragonStone + i);
  for (auto& f : Q().stoneFound) f = 1;
  EXPECT_EQ(DragonDue(), 1);
  Q().stoneFound[5] = 0;
  EXPECT_EQ(DragonDue(), 0) << "a missing flag blocks it even with eight stones";
  Q().stoneFound[5] = 1;
  give(FirstDragonStone);
  EXPECT_EQ(DragonDue(), 0) << "nine stones are not eight";
  // Takes away the stone added last, the second copy of the first, which brings the set back to
  // eight.
  g_ItemContainers.partyItems.serials.pop_back();
  DragonTransform();
  EXPECT_EQ(UnitTemplateNumber(Member()), DragonKingTemplate);
  EXPECT_EQ(g_GameHeader.specialQuestFinished, 1);
  // The change uses up the stones: none of the eight numbers may be left in the belongings.
  for (auto s : g_ItemContainers.partyItems.serials) {
    const int n = ItemTableNumber(s);
    EXPECT_FALSE(n >= FirstDragonStone && n < FirstDragonStone + 8);
  }
}

TEST_F(SpecialQuestTest, TheCrownDrawsItsChanceOnEveryContactThenTheKindsCreature) {
  Start(QuestDragon);
  Q().dragonBearer = kQuestMember;
  struct Kind {
    int background;
    std::vector<int> creatures;  // empty: the kind has none
  } const kinds[] = {{0, {}},
                     {1, {}},
                     {2, {156, 159}},
                     {3, {86, 157}},
                     {4, {86, 157}},
                     {5, {86, 89, 157, 160}},
                     {6, {62, 153}},
                     {7, {40, 77, 87, 159, 228}},
                     {8, {82, 140, 205}},
                     {9, {}}};
  for (const Kind& k : kinds) {
    int answered = 0;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
      // What the generator gives from this seed: the chance, then the pick.
      SeedRandom(seed);
      // Draws of 30 to 99 out of 100 bring a meeting, so about seven contacts in ten do.
      const bool met = Random() % 100 >= 30;
      // Drawn here even when it goes unused; that is harmless, since the generator is seeded again
      // before the real call.
      const int pick = Random();
      // The pick wraps around the list: a draw of 7 among {156, 159} gives 7 % 2 = 1 and so 159.
      const int expected = met && !k.creatures.empty() ? k.creatures[static_cast<std::size_t>(pick) % k.creatures.size()] : 0;
      SeedRandom(seed);
      ResetRandomDrawCount();
      const int creature = DragonGuardianFor(k.background);
      ASSERT_EQ(creature, expected) << "kind " << k.background << " seed " << seed;
      // A miss and a kind without creatures both cost one draw, a meeting costs two. The chance is
      // therefore drawn before the kind is looked at, and changing that would shift all later
      // random results.
      EXPECT_EQ(RandomDrawCount(), expected != 0 ? 2u : 1u) << "kind " << k.background << " seed " << seed;
      answered += creature != 0;
    }
    if (!k.creatures.empty()) {
      // Guards against a run in which every seed missed and the comparison above only ever matched
      // 0 with 0.
      EXPECT_GT(answered, 0) << "kind " << k.background;
    }
  }
  // No draw at all once the quest is over or the bearer has left (who is
  // then forgotten).
  ResetRandomDrawCount();
  g_GameHeader.specialQuestFinished = 1;
  EXPECT_EQ(DragonGuardianFor(2), 0);
  g_GameHeader.specialQuestFinished = 0;
  // Emptied directly, so the record still names the bearer until the next call notices that he is
  // gone.
  g_PartyRecord.slots[1] = NoPartySlot;
  EXPECT_EQ(DragonGuardianFor(2), 0);
  EXPECT_EQ(RandomDrawCount(), 0u);
  EXPECT_EQ(Q().dragonBearer, NoBearer);
}

TEST_F(SpecialQuestTest, SpiritWeaponSwapResetsTheCounters) {
  Start(QuestSpirits);
  const std::int32_t spirit = Weapon(SpiritWeapon);
  // The spirit blade waits in place 1 with nothing in hand, so the first swap brings it to place
  // 0.
  Member().equip[0] = -1;
  Member().equip[1] = spirit;
  // Leftovers of an earlier attempt, which taking up the blade has to wipe.
  Q().spiritCalls[0] = 7;
  Q().spiritsWon[0] = 230;
  SwapMainWeapons(&Member());
  EXPECT_EQ(Member().slot16[0], SpiritGiftItem);
  EXPECT_EQ(Q().spiritCalls[0], 0);
  EXPECT_EQ(Q().spiritsWon[0], -1);
  // Calls counted, then the undo keeps them.
  for (int i = 0; i < 10; ++i) CountSpiritCall(21);
  // Kind 21 counts in place 1. After ten calls its spirit is won and noted in the first free place
  // as 231, that is 210 + 21.
  EXPECT_EQ(Q().spiritCalls[1], 10);
  EXPECT_EQ(Q().spiritsWon[0], 231);
  Member().rememberedWeapon = -1;
  // Swapped back: the gift goes and the counters start again.
  SwapMainWeapons(&Member());
  // Putting the blade away takes back the gift and the progress, so a bearer who changes weapons
  // starts again from nothing.
  EXPECT_EQ(Member().slot16[0], -1);
  EXPECT_EQ(Q().spiritCalls[1], 0);
}

// The spirits' scene: polled when a battle or map scene hands the field back,
// it plays at the next step and the bearer becomes the spirit knight.
TEST_F(SpecialQuestTest, TheSpiritsComeAtTheStepAfterAMapScene) {
  Start(QuestSpirits);
  Q().spiritBearer = kQuestMember;
  // Three spirits won fill the list, which makes their scene due.
  Q().spiritsWon[0] = 230;
  Q().spiritsWon[1] = 231;
  Q().spiritsWon[2] = 233;
  OccurrenceChoice = OccurrenceNone;
  OccurrencePending = 0;
  LocationKind = LocationWorldMap;
  // This only polls: it notes which scene is due and that it is pending, while the member is still
  // unchanged.
  RefreshPartyAfterScene();
  EXPECT_EQ(OccurrenceChoice, OccurrenceSpirits);
  EXPECT_EQ(OccurrencePending, 1);
  // The step plays what was noted and clears the pending word, so the scene cannot come twice.
  EXPECT_TRUE(storytest::RunInTask([] { RunStepOccurrences(1); }));
  EXPECT_EQ(OccurrencePending, 0);
  EXPECT_EQ(UnitTemplateNumber(Member()), SpiritKnightTemplate);
  EXPECT_EQ(Member().slot16[2], 60);  // the gift of the spirit of kind 23
  EXPECT_EQ(g_GameHeader.specialQuestFinished, 1);
}

// The reaper: when the scythe's bearer falls in battle and the chance comes
// up, the scene plays over the battle at once and he rises as template 245;
// when it does not, nothing waits for the field.
TEST_F(SpecialQuestTest, TheReaperRisesInTheBattleWhereTheBearerFalls) {
  Start(QuestScythe);
  Q().scytheBearer = kQuestMember;
  // The fall itself adds a battle to the counter, so from 0 the chance is 5 x 1 + 40 = 45.
  SetUnitLevelByte(Member(), 40);
  Member().wages = 1000;
  for (int s = 0; s < 3; ++s) Member().slot16[s] = -1;
  const int sex = UnitSex(Member());
  ResetBattleState();
  // Seeds whose first draw misses and meets the chance of 5 x 1 + 40.
  std::uint32_t miss = 1, hit = 1;
  // Seeds again after each failed try, so that it is the first draw of a seed that is tested. The
  // first loop stops at a draw of 45 or more, the second at one below 45.
  for (SeedRandom(miss); Random() % 100 < 45; SeedRandom(++miss)) {
  }
  for (SeedRandom(hit); Random() % 100 >= 45; SeedRandom(++hit)) {
  }
  OccurrenceChoice = OccurrenceNone;
  OccurrencePending = 0;
  // The search has used up draws, so the seed is set once more right before the fall.
  SeedRandom(miss);
  EXPECT_TRUE(storytest::RunInTask([] { UnitFalls(1, &Member()); }));
  // The battle is counted even though the chance did not come up.
  EXPECT_EQ(Q().battleCounter, 1);
  EXPECT_EQ(OccurrencePending, 0);
  EXPECT_NE(UnitTemplateNumber(Member()), ReaperTemplate);

  // Without this the second fall would be judged at 5 x 2 + 40 = 50, not at the 45 the seed was
  // chosen for.
  Q().battleCounter = 0;
  SeedRandom(hit);
  EXPECT_TRUE(storytest::RunInTask([] { UnitFalls(1, &Member()); }));
  EXPECT_EQ(OccurrencePending, 0);
  EXPECT_EQ(UnitTemplateNumber(Member()), ReaperTemplate);
  // The new template must not change the member's sex.
  EXPECT_EQ(UnitSex(Member()), sex);
  EXPECT_EQ(Q().done, 1);
  EXPECT_EQ(g_GameHeader.specialQuestFinished, 1);
  ResetBattleState();
}

TEST_F(SpecialQuestTest, SwordCompanionIsLostAfterTenDays) {
  Start(QuestSword);
  Member().equip[0] = Weapon(SwordWeapon);
  SetUnitLevelByte(Member(), 3);
  // The first step only takes the sword's holder as the companion; at level 3 he does not leave
  // yet.
  EXPECT_EQ(SwordStep(), 0);
  EXPECT_EQ(Q().companion, kQuestMember);
  SetUnitLevelByte(Member(), 5);
  EXPECT_EQ(SwordStep(), 1);  // the departure is due
  SwordDeparture();
  EXPECT_EQ(FindPartySlot(kQuestMember), NoPartySlot);
  EXPECT_EQ(IsAwayOnQuest(kQuestMember), 1);
  // An away member may be contacted at stage 1; his letter moves the quest to stage 2, which
  // closes contact again.
  EXPECT_EQ(QuestAllowsContact(kQuestMember), 1);  // stage 1
  QuestLetterSent(kQuestMember);
  EXPECT_EQ(Q().stage, 2);
  EXPECT_EQ(QuestAllowsContact(kQuestMember), 0);
  // Stages 2-8: a letter each time the hero has grown; the last invites.
  for (int level = 4; Q().stage < 9 && level < 20; ++level) {
    SetUnitLevelByte(*GetCharaUnit(0), level);
    SwordStep();
    // At an even stage the step waits for the hero to grow; at an odd one a letter is due, and
    // sending it leads to the next even stage. Stage 9 is left out, since there it is the reading
    // that counts.
    if (Q().stage % 2 == 1 && Q().stage < 9) QuestLetterSent(kQuestMember);
  }
  ASSERT_EQ(Q().stage, 9);
  ASSERT_GE(Q().meetingTown, 0);
  // The invitation is known by its serial, so reading any other letter must leave stage 9 as it
  // is.
  QuestLetterRead(Q().letterSerial + 1);  // another letter
  EXPECT_EQ(Q().stage, 9);
  QuestLetterRead(Q().letterSerial);
  EXPECT_EQ(Q().stage, 10);
  EXPECT_EQ(SwordReunionDue(Q().meetingTown), 1);
  // One past the deadline: the reunion was missed, and the next step ends the quest.
  g_GameHeader.clock = static_cast<std::uint32_t>(Q().deadline) + 1;
  SwordStep();
  EXPECT_EQ(Q().stage, 11);
  EXPECT_EQ(Q().done, 1);
  EXPECT_EQ(GetCharaRecord(kQuestMember)->state, 7);
  // Once lost he no longer counts as away on the quest, although he is not back in the party.
  EXPECT_EQ(IsAwayOnQuest(kQuestMember), 0);
}

#if defined(ORV_EDITION_DELUXE)
TEST_F(SpecialQuestTest, FairyBearerBeatenBelowTheRequirementGivesTheWeaponBack) {
  Start(QuestFairies);
  const std::int32_t blade = Weapon(FairyWeapon);
  Member().equip[2] = blade;
  Q().fairyBearer = kQuestMember;
  // Level 0 is below any requirement, and level 99 further down is meant to meet it, so the test
  // does not depend on the exact figure.
  SetUnitLevelByte(Member(), 0);
  const std::size_t before = g_ItemContainers.partyItems.serials.size();
  FairyDeparture();
  EXPECT_EQ(Q().fairyStage, 0);
  EXPECT_EQ(Q().fairyBearer, NoFairyBearer);
  EXPECT_EQ(Member().equip[2], -1);
  // One item more than before: the blade went from his equipment into the belongings and was not
  // lost.
  EXPECT_EQ(g_ItemContainers.partyItems.serials.size(), before + 1);
  // At the requirement the blade goes with him and the quest moves on.
  Member().equip[2] = blade;
  // The refusal above cleared the bearer, so he has to be named again before the second departure.
  Q().fairyBearer = kQuestMember;
  SetUnitLevelByte(Member(), 99);
  FairyDeparture();
  EXPECT_EQ(Q().fairyStage, 1);
  EXPECT_EQ(Member().equip[2], -1);
}

// The hero fell on the world map: the court names the special area the
// party stands in (terrain 3, 4, 5: regions 0, 1, 2), else the region of
// the block where he fell.
TEST_F(SpecialQuestTest, TheFairyCourtNamesTheRegionWhereTheHeroFell) {
  Start(QuestFairies);
  // The party's cell and the cell of the fall lie apart, so the region named shows which of the
  // two was used.
  constexpr int kPartyX = 20, kPartyY = 20, kFellX = 45, kFellY = 35;
  WorldCell& stand = g_World.At(kPartyX, kPartyY);
  // The cell belongs to the shared world and gets a new terrain in each round, so a copy is kept
  // to put back at the end.
  const WorldCell kept = stand;
  const int fellBlock = BlockIndexAt(kFellX, kFellY);
  ASSERT_GE(fellBlock, 0);
  const int fellRegion = g_World.blocks[static_cast<std::size_t>(fellBlock)].nameIndex;
  ASSERT_GE(fellRegion, 0);
  const struct {
    int terrain, region;
  } cases[] = {{TerrainSeaArea, 0}, {TerrainMountainArea, 1}, {TerrainLakeArea, 2}, {TerrainForest, fellRegion}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.terrain);
    stand.terrain = c.terrain;
    g_SceneBlock.worldX = kPartyX;
    g_SceneBlock.worldY = kPartyY;
    Q().returnKind = LocationWorldMap;
    Q().returnPlace = -1;
    Q().returnX = kFellX;
    Q().returnY = kFellY;
    // The court moves the quest on to stage 2, so each round starts again from stage 1.
    Q().fairyStage = 1;
    std::vector<std::string> said;
    ASSERT_TRUE(storytest::RunInTask([&] {
      // A second task listens while the court plays: once a frame it takes the open message and
      // stores it when it differs from the last one stored, so a line that stays up for many
      // frames is kept once.
      StartTask(
          [](std::uintptr_t a) {
            auto* lines = reinterpret_cast<std::vector<std::string>*>(a);
            for (;;) {
              const char* text = IsScriptMessageOpen() ? LastScriptMessage().Text : nullptr;
              if (text != nullptr && (lines->empty() || lines->back() != text)) lines->emplace_back(text);
              WaitFrames(1);
            }
          },
          reinterpret_cast<std::uintptr_t>(&said));
      RunFairyCourt();
    }));
    // The listener loops forever and writes through a pointer to said, so it has to be stopped
    // before that vector goes out of scope.
    KillAllTasks();
    // The region's name is searched together with the words that follow it, so a mention of the
    // region elsewhere in the scene does not count.
    const std::string where = std::string(g_World.regionNames[c.region]) + "で待っていてあげて";
    bool named = false;
    for (const std::string& line : said) named = named || line.find(where) != std::string::npos;
    EXPECT_TRUE(named);
    EXPECT_EQ(Q().fairyStage, 2);
  }
  stand = kept;
}

TEST_F(SpecialQuestTest, TheReturnPointShowsWhereTheFairiesAwaitTheParty) {
  Start(QuestFairies);
  Q().fairyStage = 2;
  Q().returnKind = LocationTown;
  Q().returnPlace = 1;
  Q().returnX = 4;
  Q().returnY = 6;
  LocationKind = LocationTown;
  struct Case {
    int stage, town, world;
    bool shown;
  } cases[] = {
      {2, 1, 0, true},
      {2, 0, 0, false},  // another town
      {1, 1, 0, false},  // the fairies have not met the party yet
      {2, 1, 1, false},  // in the second world
  };
  // The first row meets all conditions, and each other row changes just one: the town, the stage
  // or the world.
  for (const Case& c : cases) {
    Q().fairyStage = c.stage;
    g_SceneBlock.worldPlaceIndex = c.town;
    SetCurrentWorld(c.world);
    int x = -1, y = -1;
    const UnitRecord* figure = nullptr;
    EXPECT_EQ(QuestReturnPointShown(&x, &y, &figure) != 0, c.shown) << c.stage << c.town << c.world;
    // The cell and the figure are looked at only when the point is shown.
    if (!c.shown) continue;
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 6);
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(UnitTemplateNumber(*figure), FairyHeroTemplate);
  }
  // The last row leaves the second world current.
  SetCurrentWorld(0);
}
#endif

TEST_F(SpecialQuestTest, FairyHeroKeepsTheNameAfterItsFirstFullWidthSpace) {
  // The first name has the pair 0x81 0x40 on a character boundary, so what follows it is kept. In
  // the second, 0x81 is the latter half of a two-byte character and 0x40 is a plain @, so a search
  // by bytes would cut the name wrongly; it has to be walked by characters. Without such a space
  // the name stays whole.
  struct Case {
    const char* old;
    const char* now;
  } cases[] = {
      {"\x97\x64\x90\xb8\x81\x40\x83\x8a\x83\x8a", "\x83\x8a\x83\x8a"},  // a full-width space inside
      {"\x88\x81@ABC", "\x88\x81@ABC"},                                  // 0x81 0x40 across two characters
      {"Rin", "Rin"},
  };
  for (const Case& c : cases) {
    char out[NameSize] = {};
    FairyHeroName(c.old, out, sizeof out);
    EXPECT_STREQ(out, c.now);
  }
}

}  // namespace
