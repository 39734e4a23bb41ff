// The field's music by place, the occurrence polls and their scenes, and the
// special quest's hooks for the battle code.

#include "field/music/FieldMusic.h"

#include "battle/request/BattleRequest.h"
#include "battle/results/BattleRewards.h"
#include "battle/state/BattleState.h"

#include <cstring>

#include "edition/Edition.h"
#include "field/FieldTestScenario.h"
#include "event/story/Occurrences.h"
#include "event/story/SageQuestState.h"
#include "world/records/GameHeader.h"
#include "support/CurrentWorld.h"
#include "world/items/ItemInstance.h"
#include "world/items/ItemRegistry.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"

namespace {

using FieldMusicTest = FieldScenario;

TEST_F(FieldMusicTest, MusicByPlace) {
  struct Case {
    int place, world, dungeonType, secondTune, music;
  } cases[] = {
      {LocationWorldMap, 0, 0, 0, MusicWorldMap},       {LocationWorldMap, 0, 0, 1, MusicWorldMapSecondTune},
      {LocationDungeon, 0, 0, 0, MusicDungeon},         {LocationDungeon, 0, 1, 0, MusicLabyrinth},
      {LocationDungeon, 0, DungeonTypeTower, 0, MusicTower}, {LocationDungeon, 0, 2, 1, MusicDungeon},
      {LocationTown, 0, 0, 1, MusicTown},
      {LocationWorldMap, 1, 0, 0, IsDeluxe ? MusicSecondWorld : MusicWorldMap},
      {LocationDungeon, 1, 1, 0, IsDeluxe ? MusicSecondWorldDungeon : MusicLabyrinth},
  };
  for (const Case& c : cases) {
    if (c.place == LocationWorldMap) OnWorld(3, 3);
    if (c.place == LocationDungeon) InDungeon(0, 0, 2, 2);
    if (c.place == LocationTown) InTown(0, 3, 3);
    g_ScenarioHeader.dungeons[0].type = c.dungeonType;
    g_GameHeader.options.worldMapMusic = static_cast<std::uint8_t>(c.secondTune);
    SetCurrentWorld(c.world);
    EXPECT_EQ(FieldMusicNumber(), c.music) << c.place << " " << c.world << " " << c.dungeonType;
  }
  SetCurrentWorld(0);
  LocationKind = 0;
  EXPECT_EQ(FieldMusicNumber(), -1);
  // Every piece the field plays exists in the edition's sound table.
  for (const int music : {MusicWorldMap, MusicWorldMapSecondTune, MusicTown, MusicDungeon, MusicLabyrinth, MusicTower})
    EXPECT_GE(EditionSoundId(music), 0);
  EXPECT_EQ(EditionSoundId(SoundStep), IsDeluxe ? 94 : 91);
}

class OccurrenceTest : public FieldScenario {
 protected:
  void SetUp() override {
    FieldScenario::SetUp();
    ASSERT_TRUE(AllocCharaTable());
  }
  static SpecialQuestState& Q() { return g_SpecialQuestState; }
};

TEST_F(OccurrenceTest, PollsAskTheQuestsOfTheirMoment) {
  // The sage's offer is due on his cell in the first town: a step polls it,
  // a battle or a map scene does not.
  SetPartySlot(0, 0);
  SetUnitLevelByte(*GetCharaUnit(0), 1);
  Q().sageX = 3;
  Q().sageY = 4;
  struct Case {
    void (*poll)();
    int x;
    int choice;
  } cases[] = {
      {PollStepOccurrences, 3, OccurrenceOffer},
      {PollStepOccurrences, 5, OccurrenceNone},
      {PollBattleOccurrences, 3, OccurrenceNone},
      {PollSceneOccurrences, 3, OccurrenceNone},
  };
  for (const Case& c : cases) {
    OccurrencePending = 0;
    InTown(0, c.x, 4);
    c.poll();
    EXPECT_EQ(OccurrenceChoice, c.choice) << c.x;
    EXPECT_EQ(IsOccurrencePending(), c.choice != OccurrenceNone ? 1 : 0) << c.x;
  }
}

// The spirits polled after a map scene wait for the next step; that step's
// poll keeps them unless one of its own occurrences fires.
TEST_F(OccurrenceTest, AChoiceWaitingForItsSceneOutlivesAStepPoll) {
  SetPartySlot(0, 0);
  SetUnitLevelByte(*GetCharaUnit(0), 1);
  Q().sageX = 3;
  Q().sageY = 4;
  OccurrenceChoice = OccurrenceSpirits;
  OccurrencePending = 1;
  InTown(0, 5, 4);
  PollStepOccurrences();
  EXPECT_EQ(OccurrenceChoice, OccurrenceSpirits);
  EXPECT_EQ(IsOccurrencePending(), 1);
  InTown(0, 3, 4);
  PollStepOccurrences();
  EXPECT_EQ(OccurrenceChoice, OccurrenceOffer);
  EXPECT_EQ(IsOccurrencePending(), 1);
}

TEST_F(OccurrenceTest, StartWithoutSceneClearsThePendingWord) {
  for (const int choice : {static_cast<int>(OccurrenceDeparture), static_cast<int>(OccurrenceNone)}) {
    OccurrenceChoice = static_cast<std::uint8_t>(choice);
    OccurrencePending = 1;
    StartOccurrence(0, nullptr);
    EXPECT_EQ(OccurrencePending, 0);
  }
}

TEST_F(OccurrenceTest, QuestBattleHooks) {
  constexpr int kMember = 7;
  SetPartySlot(0, 0);
  SetPartySlot(1, kMember);
  SetTplU16(*GetCharaUnit(kMember), tpl::Number, 245);
  EXPECT_EQ(IsRevivedMember(1), 1);
  EXPECT_EQ(IsRevivedMember(0), 0);
  EXPECT_EQ(IsRevivedMember(3), 0);  // an empty slot

  CountQuestBattle();
  CountQuestBattle();
  EXPECT_EQ(Q().battleCounter, 2);

  // The fairy quest: its companion and its return point (deluxe only).
  Q().type = 5;
  InDungeon(1, 2, 4, 3);
  g_GameHeader.nextPartMarks[3] = 2600;
  if (IsDeluxe) {
#if defined(ORV_EDITION_DELUXE)
    Q().fairyBearer = kMember;
    EXPECT_EQ(IsFairyCompanion(1), 1);
    EXPECT_EQ(IsFairyCompanion(0), 0);
    RecordReturnPoint();
    const QuestReturnPoint p = ReadQuestReturnPoint();
    EXPECT_EQ(p.locationKind, LocationDungeon);
    EXPECT_EQ(p.place, 1);
    EXPECT_EQ(p.floor, 2);
    EXPECT_EQ(p.x, 4);
    EXPECT_EQ(p.y, 3);
    EXPECT_EQ(p.mark, 2600);
    // Past its first stage the point stays where it was.
    Q().fairyStage = 1;
    OnWorld(9, 9);
    RecordReturnPoint();
    EXPECT_EQ(ReadQuestReturnPoint().locationKind, LocationDungeon);
    Q().fairyStage = 0;
    RecordReturnPoint();
    EXPECT_EQ(ReadQuestReturnPoint().place, -1);
    EXPECT_EQ(ReadQuestReturnPoint().x, 9);
    // Another quest records nothing.
    Q().type = 3;
    InTown(0, 2, 2);
    RecordReturnPoint();
    EXPECT_EQ(ReadQuestReturnPoint().locationKind, LocationWorldMap);
#endif
  } else {
    EXPECT_EQ(IsFairyCompanion(1), 0);
  }
}

// The dragon stone a guardian leaves is the scenario's own instance; it
// waits for the treasure task, counts as found once taken, and a stone that
// nobody took is forgotten when the next battle's result begins.
TEST_F(OccurrenceTest, QuestItemOfABattleWaitsForTheTreasureTask) {
  std::int32_t serial = -1;
  const std::int32_t stone = CreateItemInstance(ItemKindItem, 263, ItemStateItem, 0);
  EXPECT_EQ(NoteQuestBattleItem(62), 0);  // no quest leaves anything
  EXPECT_EQ(TakeQuestBattleItem(&serial), 0);
  // The dragon crown's bearer, a young dragon, fights in the party.
  constexpr int kDragon = 7;
  SetPartySlot(0, 0);
  SetPartySlot(1, kDragon);
  SetTplU16(*GetCharaUnit(kDragon), tpl::Number, 228);
  Q().type = 4;
  Q().active = 1;
  Q().dragonBearer = kDragon;
  EXPECT_EQ(NoteQuestBattleItem(159), 0);  // stone 264 was never made
  EXPECT_EQ(NoteQuestBattleItem(62), 1);
  EXPECT_EQ(WaitingQuestBattleItem(), stone);
  EXPECT_EQ(NoteQuestBattleItem(62), 0);  // one waits already

  // A new battle result: the stone nobody took is forgotten, and the
  // guardian leaves it again.
  g_BattleState.defeatedFoes.push_back(DefeatedFoe{62, 10, 0, 0, 0, 1});
  BattleRequest request{};
  SumBattleRewards(request);
  EXPECT_EQ(request.bonusFlag, 1);
  EXPECT_EQ(WaitingQuestBattleItem(), stone);
  ClearQuestBattleItem();
  EXPECT_EQ(WaitingQuestBattleItem(), NoItem);
  EXPECT_EQ(Q().stoneFound[0], 0);

  EXPECT_EQ(NoteQuestBattleItem(62), 1);
  ASSERT_EQ(TakeQuestBattleItem(&serial), 1);
  EXPECT_EQ(serial, stone);
  EXPECT_EQ(Q().stoneFound[0], 1);
  EXPECT_EQ(TakeQuestBattleItem(&serial), 0);  // handed out once
  EXPECT_EQ(NoteQuestBattleItem(62), 0);       // its stone was found
  EXPECT_EQ(ItemRegistryCount(), 1);           // nothing new was made
  ResetBattleState();
}

}  // namespace
