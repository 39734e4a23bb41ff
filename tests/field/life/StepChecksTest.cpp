// The step checks of a dungeon cell, the order of the after-move sequence
// and the look around.

#include "edition/Edition.h"
#include "engine/sound/SoundSystem.h"
#include "field/music/FieldMusic.h"
#include "event/story/StoryTestKit.h"
#include "field/life/LifeFixture.h"
#include "field/life/StepChecks.h"
#include "field/life/Treasure.h"
#include "field/main/FieldAction.h"
#include "field/nav/Navigation.h"
#include "event/story/Occurrences.h"
#include "world/letters/Letters.h"
#include "support/CurrentWorld.h"
#include "world/items/ItemInstance.h"
#include "world/state/Unit.h"
#include "world/tables/GameTables.h"
#include "world/maps/DungeonCellTypes.h"

namespace {

class StepChecksTest : public LifeScenario {
 protected:
  void Moved() { g_FieldAction.moved = 1; }
  void GiveRope() { AddPartyItem(CreateItemInstance(ItemKindItem, ItemRowRope, ItemStateItem, 0)); }
};

TEST_F(StepChecksTest, PitsFallOneFloorAndHurtUnlessCalm) {
  struct Case {
    int cell;
    bool rope;
    bool hurts;
  };
  for (const Case c : {Case{CellPitHidden, false, true}, Case{CellPitHidden, true, true}, Case{CellPitFound, false, true},
                       Case{CellPitFound, true, false}}) {
    SetUp();
    if (c.rope) GiveRope();
    for (int s = 0; s < 3; ++s) GetPartySlotUnit(s)->working[ValHp] = s == 0 ? 1 : kHp;
    SetCell(0, 0, 3, 3, c.cell);
    InDungeon(0, 0, 3, 3);
    Moved();
    int lost = 0;
    for (int draw = 0; draw < 8; ++draw) {
      SetCell(0, 0, 3, 3, c.cell);
      InDungeon(0, 0, 3, 3);
      ASSERT_EQ(PitCheck(), StepMovedAway);
      EXPECT_EQ(g_SceneBlock.dungeonFloor, 1);
      EXPECT_EQ(DungeonCellAt(3, 3), CellTypeAt(0, 1, 3, 3));  // standing on floor 1 now
      EXPECT_EQ(CellTypeAt(0, 0, 3, 3), CellPitFound);
      EXPECT_EQ(Hp(0), 1);  // never below 1
      for (int s = 1; s < 3; ++s) {
        EXPECT_GT(Hp(s), kHp - 5 * 9);
        lost += kHp - Hp(s);
      }
    }
    EXPECT_EQ(lost > 0, c.hurts) << c.cell << " rope " << c.rope;
    TearDown();
  }
}

TEST_F(StepChecksTest, PitFallLandsOnWalkableGroundOrStays) {
  // The mapped cell below is rock: the fall ends on the stairs back.
  SetCell(0, 0, 3, 3, CellPitFound);
  SetCell(0, 1, 3, 3, CellRock);
  InDungeon(0, 0, 3, 3);
  EXPECT_EQ(PitCheck(), StepMovedAway);
  EXPECT_EQ(g_SceneBlock.dungeonFloor, 1);
  EXPECT_EQ(g_SceneBlock.dungeonX, 1);
  EXPECT_EQ(g_SceneBlock.dungeonY, 1);
  // No floor below the last one: no fall.
  SetCell(0, 2, 3, 3, CellPitFound);
  InDungeon(0, 2, 3, 3);
  EXPECT_EQ(PitCheck(), StepNothing);
  EXPECT_EQ(g_SceneBlock.dungeonFloor, 2);
}

// Sounds of `number` (deluxe numbering) started in `sound`.
int WarpTestSoundsStarted(const SoundSystem& sound, int number) {
  int n = 0;
  for (PtrListNode* p = sound.playing.head; p != nullptr; p = p->next)
    n += static_cast<const PlayingSound*>(p->item)->soundNumber == EditionSoundId(number) ? 1 : 0;
  return n;
}

// A warp and a teleporter that move the party play the warp sound; a warp
// that goes nowhere plays nothing.
TEST_F(StepChecksTest, AWarpThatMovesThePartySoundsTheWarp) {
  SoundSystem sound;
  SetSoundSystem(&sound);
  g_ScenarioHeader.dungeons[0].objects = {WarpObject{1, 0, 0, 3, 3, 1, 2, 4, 4}};
  SetCell(0, 0, 3, 3, CellWarp);
  InDungeon(0, 0, 3, 3);
  ASSERT_EQ(WarpCheck(), StepMovedAway);
  EXPECT_EQ(WarpTestSoundsStarted(sound, SoundWarp), 1);
  StopAllSounds();
  SetCell(0, 1, 2, 2, CellWarp);
  InDungeon(0, 1, 2, 2);
  ASSERT_EQ(WarpCheck(), StepNothing);
  EXPECT_EQ(WarpTestSoundsStarted(sound, SoundWarp), 0);
  SetCell(0, 0, 2, 4, CellTeleFound);
  InDungeon(0, 0, 2, 4);
  ASSERT_EQ(WarpCheck(), StepMovedAway);
  EXPECT_EQ(WarpTestSoundsStarted(sound, SoundWarp), 1);
  ReleaseSoundSystem();
}

TEST_F(StepChecksTest, WarpsAndTeleporters) {
  g_ScenarioHeader.dungeons[0].objects = {WarpObject{1, 0, 0, 3, 3, 1, 2, 4, 4}};
  SetCell(0, 0, 3, 3, CellWarp);
  InDungeon(0, 0, 3, 3);
  EXPECT_EQ(WarpCheck(), StepMovedAway);
  EXPECT_EQ(g_SceneBlock.dungeonIndex, 1);
  EXPECT_EQ(g_SceneBlock.dungeonFloor, 2);
  EXPECT_EQ(g_SceneBlock.dungeonX, 4);
  // A warp with no entry in the table does nothing.
  SetCell(0, 1, 2, 2, CellWarp);
  InDungeon(0, 1, 2, 2);
  EXPECT_EQ(WarpCheck(), StepNothing);
  // A hidden teleporter is found and sends the party onto a floor cell.
  for (int seed = 0; seed < 20; ++seed) {
    SeedRandom(static_cast<std::uint32_t>(seed));
    SetCell(0, 0, 2, 4, CellTeleHidden);
    InDungeon(0, 0, 2, 4);
    EXPECT_EQ(WarpCheck(), StepMovedAway);
    EXPECT_EQ(CellTypeAt(0, 0, 2, 4), CellTeleFound);
    EXPECT_EQ(DungeonCellAt(g_SceneBlock.dungeonX, g_SceneBlock.dungeonY), CellFloor);
  }
}

// Warp entries from a damaged save: a target dungeon or floor that does not
// exist leaves the party where it is; a target cell off the floor lands on
// the target floor's stairs-back cell.
TEST_F(StepChecksTest, BadWarpTargetsLeaveThePartyOrLandOnTheStairs) {
  struct Case {
    int dungeon, floor, x, y;
    bool moves;
  };
  const int dungeons = static_cast<int>(g_ScenarioHeader.dungeons.size());
  const Case cases[] = {
      {-1, 0, 2, 2, false}, {dungeons, 0, 2, 2, false}, {255, 0, 2, 2, false},
      {1, -1, 2, 2, false}, {1, 99, 2, 2, false},       {1, 2, 400, -7, true},
  };
  for (const Case& c : cases) {
    g_ScenarioHeader.dungeons[0].objects = {WarpObject{1, 0, 0, 3, 3, c.dungeon, c.floor, c.x, c.y}};
    SetCell(0, 0, 3, 3, CellWarp);
    InDungeon(0, 0, 3, 3);
    EXPECT_EQ(WarpCheck(), c.moves ? StepMovedAway : StepNothing) << c.dungeon << "/" << c.floor;
    if (!c.moves) {
      EXPECT_EQ(g_SceneBlock.dungeonIndex, 0);
      EXPECT_EQ(g_SceneBlock.dungeonFloor, 0);
      EXPECT_EQ(g_SceneBlock.dungeonX, 3);
      continue;
    }
    const auto& head = g_ScenarioHeader.dungeons[1].floors[2].head;
    EXPECT_EQ(g_SceneBlock.dungeonIndex, 1);
    EXPECT_EQ(g_SceneBlock.dungeonFloor, 2);
    EXPECT_EQ(g_SceneBlock.dungeonX, head.backX);
    EXPECT_EQ(g_SceneBlock.dungeonY, head.backY);
  }
}

TEST_F(StepChecksTest, TeleporterWithNoFloorCellLeavesThePartyWhereItIs) {
  // Every floor of dungeon 0 without a plain floor cell: the draw gives up.
  for (int f = 0; f < 3; ++f)
    for (int y = 1; y < kFloor - 1; ++y)
      for (int x = 1; x < kFloor - 1; ++x)
        if (CellTypeAt(0, f, x, y) == CellFloor) SetCell(0, f, x, y, CellTrapFound);
  SetCell(0, 0, 2, 4, CellTeleFound);
  InDungeon(0, 0, 2, 4);
  EXPECT_EQ(WarpCheck(), StepNothing);
  EXPECT_EQ(g_SceneBlock.dungeonFloor, 0);
  EXPECT_EQ(g_SceneBlock.dungeonX, 2);
}

TEST_F(StepChecksTest, TrapsHurtWithinTheirRangeAndSetStatuses) {
  g_ScenarioHeader.dungeons[0].level = 3;  // damage below 2 x 3 + 4 = 10
  for (int kind = 0; kind < 5; ++kind) {
    if (kind == 2) continue;
    int lost = 0;
    int statused = 0;
    for (int round = 0; round < 30; ++round) {
      MakeParty(3);
      SetCell(0, 0, 3, 3, round % 2 ? CellTrapHidden + kind : CellTrapFound + kind);
      InDungeon(0, 0, 3, 3);
      EXPECT_EQ(TrapCheck(), StepNothing);
      EXPECT_EQ(CellTypeAt(0, 0, 3, 3), CellTrapFound + kind);
      for (int s = 0; s < 3; ++s) {
        const UnitRecord* u = GetPartySlotUnit(s);
        EXPECT_GT(u->working[ValHp], kHp - 10);
        lost += kHp - u->working[ValHp];
        if (u->status != 0) ++statused;
      }
    }
    EXPECT_GT(lost, 0) << kind;
    EXPECT_EQ(statused > 0, kind == 1 || kind == 4) << kind;
  }
}

// The trap grades of the cells 15 to 26: a hidden trap (16-20) reveals as the
// found trap of its grade (21-25); no other cell is a trap, and revealing one
// changes nothing.
TEST_F(StepChecksTest, OnlyTheTrapCellsHaveGradesAndReveal) {
  InDungeon(0, 0, 3, 3);
  for (int type = 15; type <= 26; ++type) {
    SCOPED_TRACE(type);
    SetCell(0, 0, 4, 3, type);
    const bool hidden = type >= CellTrapHidden && type < CellTrapHidden + 5;
    const bool found = type >= CellTrapFound && type < CellTrapFound + 5;
    EXPECT_EQ(HiddenTrapGradeAt(4, 3), hidden ? type - CellTrapHidden : -1);
    EXPECT_EQ(FoundTrapGradeAt(4, 3), found ? type - CellTrapFound : -1);
    EXPECT_EQ(RevealTrap(4, 3), hidden ? 1 : 0);
    EXPECT_EQ(CellTypeAt(0, 0, 4, 3), hidden ? type - CellTrapHidden + CellTrapFound : type);
  }
}

TEST_F(StepChecksTest, ParalysisSparesUnitType245) {
  MakeParty(1);
  UnitRecord& hero = *GetPartySlotUnit(0);
  SetTplU16(hero, tpl::Number, 245);
  for (int round = 0; round < 20; ++round) {
    SetCell(0, 0, 3, 3, CellTrapFound + 1);
    InDungeon(0, 0, 3, 3);
    TrapCheck();
  }
  EXPECT_LT(hero.working[ValHp], kHp);
  EXPECT_EQ(hero.status & 32, 0);
}

TEST_F(StepChecksTest, AlarmFledPushesAndTheChecksRunOnTheNewCell) {
  // The alarm's group cannot be drawn from an empty encounter table: no
  // battle, the no-harm line, nothing else.
  SetCell(0, 0, 3, 3, CellTrapFound + 2);
  InDungeon(0, 0, 3, 3);
  EXPECT_EQ(TrapCheck(), StepNothing);
  EXPECT_EQ(g_BattleHookAnswers.battles, 0);
  // A fled battle with a group pushes the party (escape side 2, east) onto
  // a pit, which the re-run of the checks springs.
  SetCell(0, 0, 4, 3, CellPitFound);
  InDungeon(0, 0, 3, 3);
  g_BattleHookAnswers.outcome = OutcomeFled;
  g_BattleHookAnswers.escapeSide = 2;
  const int i = PlaceGroup(3, 3, 2);
  EXPECT_EQ(FightMapUnit(0, i, 0, 1, 0, 0), StepPushed);
  EXPECT_EQ(g_SceneBlock.dungeonX, 4);
  EXPECT_EQ(CountEncounterGroups(), 0);  // removed afterwards
  g_FieldAction.moved = 1;
  EXPECT_EQ(RerunStepChecks(), StepMovedAway);
  EXPECT_EQ(g_SceneBlock.dungeonFloor, 1);
}

TEST_F(StepChecksTest, ChestsGiveGoldItemsAndTheFinalTarget) {
  // A gold chest (80 with nothing in the floor's list).
  SetCell(0, 0, 3, 3, CellChestExit);
  InDungeon(0, 0, 3, 3);
  EXPECT_EQ(ChestAndTargetCheck(), StepNothing);
  EXPECT_GE(g_PartyRecord.gold, 18);
  EXPECT_EQ(CellTypeAt(0, 0, 3, 3), CellChestExit + 1);
  // Opened, the chest gives nothing more.
  const std::int32_t gold = g_PartyRecord.gold;
  EXPECT_EQ(ChestAndTargetCheck(), StepNothing);
  EXPECT_EQ(g_PartyRecord.gold, gold);

  // The final target: the chest at the corridor start of floor 0 of the
  // final dungeon (the town count minus 1) ends the game in this step.
  const int final = g_ScenarioHeader.townCount - 1;
  auto& head = g_ScenarioHeader.dungeons[static_cast<std::size_t>(final)].floors[0].head;
  head.exitStartX = 2;
  head.exitStartY = 2;
  SetCell(final, 0, 2, 2, CellChestExit);
  InDungeon(final, 0, 2, 3);
  g_FieldAction.moved = 1;
  unsigned char r = 0;
  EXPECT_EQ(StepChecks(&r), StepNothing);  // beside it: nothing
  InDungeon(final, 0, 2, 2);
  g_FieldAction.moved = 1;
  EXPECT_EQ(StepChecks(&r), StepFinalTarget);
  EXPECT_EQ(NextScene, SceneEnding);
  EXPECT_EQ(CurrentScene, SceneEnding);
}

// The sealed chest of the last dungeon's deepest floor is guarded by the
// party's doubles: each member's values, statuses and equipment, made from
// the mirror template and fought as the doubles' battle.
TEST_F(StepChecksTest, TheGuardedChestIsFoughtByThePartysDoubles) {
  const int last = g_ScenarioHeader.dungeonCount - 1;
  const int deepest = static_cast<int>(g_ScenarioHeader.dungeons[static_cast<std::size_t>(last)].floors.size()) - 1;
  for (int s = 0; s < 3; ++s) {
    UnitRecord* u = GetPartySlotUnit(s);
    u->working[ValHp] = static_cast<std::uint16_t>(kHp - 10 * s);
    u->working[ValAttack] = static_cast<std::uint16_t>(30 + s);
    u->status = static_cast<std::uint16_t>(s == 2 ? 2 : 0);
  }
  GetPartySlotUnit(1)->equip[1] = CreateItemInstance(ItemKindWeapon, 12, ItemStateEquipment, 0);
  SetCell(last, deepest, 3, 3, CellChest96);
  InDungeon(last, deepest, 3, 3);
  std::vector<Combatant> doubles;
  std::uint8_t kind = 0;
  g_BattleHookAnswers.onBattle = [&](BattleRequest& r) {
    kind = r.kind;
    EncounterGroup* g = nullptr;
    ASSERT_TRUE(GetEncounterGroup(g_EncounterGroups.current, &g));
    doubles.assign(g->members, g->members + g->memberCount);
  };
  // The chest's story line waits for a key: the check runs as the field's task.
  ASSERT_TRUE(storytest::RunInTask([] { ChestAndTargetCheck(); }));
  EXPECT_EQ(kind, BattleKindDoubles);
  ASSERT_EQ(doubles.size(), 3u);
  // The members' values as the battle began (the field recomputes them after it).
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(UnitTemplateNumber(doubles[s]), 120) << s;
    EXPECT_EQ(doubles[s].working[ValHp], kHp - 10 * s) << s;
    EXPECT_EQ(doubles[s].working[ValAttack], 30 + s) << s;
    EXPECT_EQ(doubles[s].status, s == 2 ? 2 : 0) << s;
    EXPECT_EQ(doubles[s].equip[1], GetPartySlotUnit(s)->equip[1]) << s;
  }
  EXPECT_EQ(g_GameHeader.fieldSwitch133, 1);
}

// A battle nobody could win is broken off: outcome 16 with no side left by,
// as the battle writes it. The guarded chest is then neither opened nor
// emptied, and the party withdraws the way it came, to the cell behind it:
// the step checks go on there (pushed), never on the chest's cell, whose
// battle is not fought again at once. A party that cannot step back (the
// cell behind it walled up) stays where it stood, not pushed: the step
// checks do not run again on the chest.
TEST_F(StepChecksTest, AGuardedChestWhoseBattleIsBrokenOffStaysShut) {
  const int last = g_ScenarioHeader.dungeonCount - 1;
  const int deepest = static_cast<int>(g_ScenarioHeader.dungeons[static_cast<std::size_t>(last)].floors.size()) - 1;
  for (const bool walledBehind : {false, true}) {
    SCOPED_TRACE(walledBehind ? "walled behind" : "the way back open");
    SetCell(last, deepest, 3, 3, CellChest96);
    SetCell(last, deepest, 3, 2, walledBehind ? CellRock : CellFloor);
    InDungeon(last, deepest, 3, 3);
    g_SceneBlock.dungeonFacing = FacingSouth;  // it stepped onto the chest from the north
    g_BattleHookAnswers.outcome = OutcomeFled;
    g_BattleHookAnswers.escapeSide = NoEscapeSide;
    int result = -1;
    ASSERT_TRUE(storytest::RunInTask([&] { result = ChestAndTargetCheck(); }));
    EXPECT_EQ(g_BattleHookAnswers.lastKind, BattleKindDoubles);
    EXPECT_EQ(result, walledBehind ? StepNothing : StepPushed);
    EXPECT_EQ(g_GameHeader.fieldSwitch133, 0);
    EXPECT_EQ(CellTypeAt(last, deepest, 3, 3), CellChest96);
    EXPECT_EQ(g_SceneBlock.dungeonX, 3);
    EXPECT_EQ(g_SceneBlock.dungeonY, walledBehind ? 3 : 2);
    EXPECT_EQ(g_SceneBlock.dungeonFacing, FacingNorth);
  }
}

TEST_F(StepChecksTest, ItemChestHandsEveryItemOver) {
  BuildItemContainers();
  const std::int32_t a = CreateItemInstance(ItemKindItem, 10, ItemStateItem, 0);
  const std::int32_t b = CreateItemInstance(ItemKindItem, 11, ItemStateItem, 0);
  AddFloorItem(0, 1, a);
  AddFloorItem(0, 1, b);
  SetCell(0, 1, 3, 3, CellChestExit);
  InDungeon(0, 1, 3, 3);
  EXPECT_EQ(ChestAndTargetCheck(), StepNothing);
  EXPECT_EQ(g_ItemContainers.partyItems.serials, (std::vector<std::int32_t>{a, b}));
  EXPECT_EQ(FloorItemList(0, 1)->list.Count(), 0);
  EXPECT_EQ(IsItemWindowOpen(), 0);
  FreeItemContainers();
}

TEST_F(StepChecksTest, SecondWorldSkipsTheMainWorldHooks) {
  for (int world : {0, 1}) {
    SetCurrentWorld(world);
    // A pending occurrence has its turn at a step of the main world only
    // (the departure, which has no scene, stands for one here).
    OccurrenceChoice = OccurrenceDeparture;
    OccurrencePending = 1;
    InDungeon(0, 0, 3, 3);
    g_FieldAction.moved = 1;
    AfterMove();
    EXPECT_EQ(OccurrenceChoice, OccurrenceDeparture);
    EXPECT_EQ(OccurrencePending, world == 0 || !HasSecondWorld ? 0 : 1);
    OccurrencePending = 0;
  }
  SetCurrentWorld(0);
}

TEST_F(StepChecksTest, DetectionWithInsight500AlwaysSucceeds) {
  int misses = 0;
  for (int i = 0; i < 2000; ++i) misses += DetectionSucceeds(500, 0) ? 0 : 1;
  EXPECT_EQ(misses, 0);
  int hits = 0;
  for (int i = 0; i < 2000; ++i) hits += DetectionSucceeds(0, 0);
  EXPECT_LT(hits, 20);
  EXPECT_EQ(DetectionSucceeds(0, 1), 1);
}

TEST_F(StepChecksTest, LookAroundFindsAHiddenPitBesideTheParty) {
  for (int s = 0; s < 3; ++s) GetPartySlotUnit(s)->working[ValInsight] = 200;
  SetCell(0, 0, 4, 3, CellPitHidden);
  SetCell(0, 0, 2, 3, CellTrapHidden);
  InDungeon(0, 0, 3, 3);
  LookAround();
  EXPECT_EQ(CellTypeAt(0, 0, 4, 3), CellPitFound);
  EXPECT_EQ(CellTypeAt(0, 0, 2, 3), CellTrapFound);
}

TEST_F(StepChecksTest, PrologueRunsOnceThroughItsFlag) {
#if defined(ORV_EDITION_DELUXE)
  g_GameHeader.summonPrologueShown = 0;
#endif
  OnWorld(5, 5);
  for (int i = 0; i < 3; ++i) {
    g_FieldAction.moved = 1;
    AfterMove();
  }
#if defined(ORV_EDITION_DELUXE)
  EXPECT_EQ(g_GameHeader.summonPrologueShown, 1);
#endif
}

// A letter waiting among the arrivals comes by bird on the world map, one
// step in a hundred: it goes into the letter box, unread, and leaves the
// arrivals; the bird's group is gone again. Never in a dungeon. (Outside a
// task the bird scene is not staged.)
TEST_F(StepChecksTest, ABirdBringsAnArrivedLetterOnTheWorldMap) {
  ResetLetters();
  const std::int32_t letter = CreateLetter(-1, "a", "b", "c", "body");
  QueueArrival(letter);
  InDungeon(0, 0, 3, 3);
  for (int step = 0; step < 600; ++step) {
    ClearEncounterGroups();
    g_FieldAction.moved = 1;
    AfterMove();
  }
  EXPECT_EQ(BeginSentLetters(), 0);
  int steps = 0;
  while (BeginSentLetters() == 0 && steps < 3000) {
    ClearEncounterGroups();
    OnWorld(5, 5);
    g_FieldAction.moved = 1;
    AfterMove();
    ++steps;
  }
  ASSERT_EQ(BeginSentLetters(), 1) << steps;
  EXPECT_EQ(SentLetterAt(0), letter);
  EXPECT_EQ(GetSentLetterField(letter), 0);
  EXPECT_EQ(BeginArrivals(), 0);
  EXPECT_EQ(CountEncounterGroups(), 0);
  ResetLetters();
}

}  // namespace
