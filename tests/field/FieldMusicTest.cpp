// The field's music by place, the occurrence polls and their scenes, and the
// special quest's hooks for the battle code.

#include "field/music/FieldMusic.h"

#include <cstring>

#include "edition/Edition.h"
#include "field/FieldTestScenario.h"
#include "field/occurrence/Occurrences.h"
#include "hooks/SavePartHooks.h"
#include "hooks/SpecialQuestHooks.h"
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
    CurrentWorldIndex = c.world;
    EXPECT_EQ(FieldMusicNumber(), c.music) << c.place << " " << c.world << " " << c.dungeonType;
  }
  CurrentWorldIndex = 0;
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
    g_SpecialQuestHookAnswers = {};
    ASSERT_TRUE(AllocCharaTable());
    InitPartyState();
    ClearItemRegistry();
    std::memset(g_SpecialQuestStateBlock, 0, sizeof g_SpecialQuestStateBlock);
    OccurrenceChoice = OccurrenceNone;
    OccurrencePending = 0;
    ClearQuestBattleItem();
  }
  void TearDown() override {
    ClearQuestBattleItem();
    ClearItemRegistry();
    ReleasePartyState();
    FreeCharaTable();
    std::memset(g_SpecialQuestStateBlock, 0, sizeof g_SpecialQuestStateBlock);
    FieldScenario::TearDown();
  }
  static std::int32_t QuestWord(int offset) {
    std::int32_t v;
    std::memcpy(&v, g_SpecialQuestStateBlock + offset, 4);
    return v;
  }
  static void SetQuestWord(int offset, std::int32_t v) { std::memcpy(g_SpecialQuestStateBlock + offset, &v, 4); }
};

TEST_F(OccurrenceTest, PollsChooseTheLastThatFires) {
  struct Case {
    void (*poll)();
    int firing;  // bits
    int choice;
  } cases[] = {
      {PollStepOccurrences, 0, OccurrenceNone},
      {PollStepOccurrences, 1 << 0 | 1 << 4, OccurrenceDragon},
      {PollStepOccurrences, 1 << 0 | 1 << 1, OccurrenceCompanion},
      {PollStepOccurrences, 1 << 2 | 1 << 3, OccurrenceNone},  // not polled after a step
      {PollBattleOccurrences, 1 << 3 | 1 << 5, OccurrenceDeparture},
      {PollBattleOccurrences, 1 << 3 | 1 << 4, OccurrenceReaper},
      {PollSceneOccurrences, 0x3f, OccurrenceSpirits},
  };
  for (const Case& c : cases) {
    OccurrencePending = 0;
    g_SpecialQuestHookAnswers.occurrencesFiring = c.firing;
    c.poll();
    EXPECT_EQ(OccurrenceChoice, c.choice) << c.firing;
    EXPECT_EQ(IsOccurrencePending(), c.choice != OccurrenceNone ? 1 : 0) << c.firing;
  }
}

TEST_F(OccurrenceTest, StartRunsTheChosenSceneOnce) {
  struct Case {
    int choice;
    bool withUnit;
    int scene;  // -1: none starts
  } cases[] = {{OccurrenceOffer, false, 0},    {OccurrenceCompanion, false, 1}, {OccurrenceSpirits, false, 2},
               {OccurrenceReaper, true, 3},    {OccurrenceReaper, false, -1},   {OccurrenceDragon, false, 4},
               {OccurrenceDeparture, false, -1}, {OccurrenceNone, false, -1}};
  UnitRecord unit{};
  for (const Case& c : cases) {
    g_SpecialQuestHookAnswers.occurrenceScenes = 0;
    g_SpecialQuestHookAnswers.lastOccurrenceScene = -1;
    OccurrenceChoice = static_cast<std::uint8_t>(c.choice);
    OccurrencePending = 1;
    StartOccurrence(0, c.withUnit ? &unit : nullptr);
    EXPECT_EQ(g_SpecialQuestHookAnswers.occurrenceScenes, c.scene >= 0 ? 1 : 0) << c.choice;
    EXPECT_EQ(g_SpecialQuestHookAnswers.lastOccurrenceScene, c.scene) << c.choice;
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

  const int counter = 422 - (339 - UnitRecordSize);
  CountQuestBattle();
  CountQuestBattle();
  EXPECT_EQ(QuestWord(counter), 2);

  // The fairy quest: its companion and its return point (deluxe only).
  g_SpecialQuestStateBlock[1] = 5;
  InDungeon(1, 2, 4, 3);
  g_GameHeader.nextPartMarks[3] = 2600;
  if (IsDeluxe) {
    SetQuestWord(466, kMember);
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
    SetQuestWord(494, 1);
    OnWorld(9, 9);
    RecordReturnPoint();
    EXPECT_EQ(ReadQuestReturnPoint().locationKind, LocationDungeon);
    SetQuestWord(494, 0);
    RecordReturnPoint();
    EXPECT_EQ(ReadQuestReturnPoint().place, -1);
    EXPECT_EQ(ReadQuestReturnPoint().x, 9);
    // Another quest records nothing.
    g_SpecialQuestStateBlock[1] = 3;
    InTown(0, 2, 2);
    RecordReturnPoint();
    EXPECT_EQ(ReadQuestReturnPoint().locationKind, LocationWorldMap);
  } else {
    EXPECT_EQ(IsFairyCompanion(1), 0);
  }
}

TEST_F(OccurrenceTest, QuestItemOfABattleWaitsForTheTreasureTask) {
  std::int32_t serial = -1;
  EXPECT_EQ(NoteQuestBattleItem(62), 0);  // the quest leaves nothing
  EXPECT_EQ(TakeQuestBattleItem(&serial), 0);
  g_SpecialQuestHookAnswers.questItem = 263;
  EXPECT_EQ(NoteQuestBattleItem(62), 1);
  EXPECT_EQ(NoteQuestBattleItem(159), 0);  // one waits already
  ASSERT_EQ(TakeQuestBattleItem(&serial), 1);
  EXPECT_EQ(ItemTableNumber(serial), 263);
  EXPECT_EQ(g_SpecialQuestHookAnswers.questItemsHandedOut, 1);
  EXPECT_EQ(TakeQuestBattleItem(&serial), 0);  // handed out once
  EXPECT_EQ(ItemRegistryCount(), 1);
}

}  // namespace
