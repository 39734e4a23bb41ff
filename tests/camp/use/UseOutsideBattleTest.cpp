// Magic and items used outside battle, run as the use screen runs them: in a
// task, with the captions read off as they show. Rows are chosen by their
// category (the row number decides it).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/PartyItemsFixture.h"
#include "event/runtime/TakingQuest.h"
#include "event/story/TripScenes.h"
#include "camp/screen/CampWords.h"
#include "camp/use/UseOutsideBattle.h"
#include "engine/common/TaskScheduler.h"
#include "world/state/SceneWords.h"
#include "world/records/GameHeader.h"
#include "ui/caption/CaptionWindow.h"
#include "world/records/OtherWorldBlock.h"
#include "world/records/ScenarioHeader.h"
#include "world/state/Unit.h"
#include "field/view/FieldView.h"
#include "world/records/TerrainCodes.h"
#include "world/records/WorldRecord.h"
#include "world/common/GameRandom.h"
#include "support/MenuTestKit.h"
#include "world/records/CharaIndexes.h"

namespace {

constexpr int kManaRow = 189;      // MP, 0x10
constexpr int kBothRow = 244;      // HP and MP, 0xe0
constexpr int kPoisonCureRow = 194;  // 32
constexpr int kMindCureRow = 204;    // 33
constexpr int kCureAllRow = 212;     // 36
constexpr int kMoraleRow = 89;     // 0x82
constexpr int kWardRow = 221;      // 0xf6
constexpr int kHalfMonthRow = 279; // 0xf8
constexpr int kLeaveRow = 222;     // 0xf9
constexpr int kPathsRow = 271;     // 0xfc
constexpr int kUnsealRow = 254;    // 0xf7
constexpr int kDetectRow = 217;    // 0xf4
// Upper bound on the frames one use may take. A use that never ends then fails the check in Run
// instead of hanging the test program.
constexpr int kUseFrameLimit = 3000;
constexpr std::uint32_t kSeed = 7;

// A 20 x 20 plain world with the party at (5, 5) facing east over the water
// at (6, 5). With `works` every story item acts there: the sea area at
// (7, 5) (no lake lies around the stronghold's site), the chalice's dungeon
// 7 entered last, the special town 8 still hidden.
class StoryWorld {
 public:
  // The initialiser list copies the three globals before the body overwrites them, so the
  // destructor can put them back. Declare an object before setting anything of the world, header
  // or party position by hand, or the constructor wipes it.
  explicit StoryWorld(bool works) : header_(g_ScenarioHeader), world_(g_World), scene_(g_SceneBlock) {
    g_World = WorldRecord{};
    g_World.width = g_World.height = 20;
    g_World.cellCount = 400;
    // The cell list must match width and height: 20 * 20 = 400.
    g_World.cells.assign(400, WorldCell{TerrainPlain, TerrainPlain, 0, 1});
    g_World.At(6, 5) = WorldCell{TerrainSea, TerrainSea, 0, 70};
    // This is the cell behind the water, two steps east of the party. Without `works` it is plain.
    g_World.At(7, 5).terrain = works ? TerrainSeaArea : TerrainPlain;
    g_ScenarioHeader = ScenarioHeader{};
    g_ScenarioHeader.townCount = 10;
    g_ScenarioHeader.towns.resize(10);
    g_ScenarioHeader.towns[8].id = 9;
    // A lookFlag of 1 means the town is still hidden; finding it sets the flag to 0, as the
    // detection test checks.
    g_ScenarioHeader.towns[8].lookFlag = works ? 1 : 0;
    g_ScenarioHeader.dungeonCount = 10;
    g_ScenarioHeader.dungeons.resize(10);
    g_ScenarioHeader.dungeons[9].x = g_ScenarioHeader.dungeons[9].y = 15;
    g_SceneBlock.worldX = g_SceneBlock.worldY = 5;
    g_SceneBlock.worldFacing = 2;
    g_SceneBlock.dungeonIndex = works ? 7 : 0;
  }
  // The header and the world go back whole, but of the scene only the four fields the constructor
  // set. A test that has changed other scene fields must restore them itself.
  ~StoryWorld() {
    g_ScenarioHeader = header_;
    g_World = world_;
    g_SceneBlock.worldX = scene_.worldX;
    g_SceneBlock.worldY = scene_.worldY;
    g_SceneBlock.worldFacing = scene_.worldFacing;
    g_SceneBlock.dungeonIndex = scene_.dungeonIndex;
  }
  // A copy would run the destructor a second time and write the saved globals back once more,
  // perhaps over a later world.
  StoryWorld(const StoryWorld&) = delete;
  StoryWorld& operator=(const StoryWorld&) = delete;

 private:
  ScenarioHeader header_;
  WorldRecord world_;
  SceneBlock scene_;
};

// The usual path of a test: set the members' values, let Item prepare a table row and put one such
// item in the belongings, and pass its record to Run. Run plays the use to its end and returns the
// captions; result() and Held() then tell how it ended and whether the item is gone.
class UseOutsideBattleTest : public PartyItemsFixture {
 protected:
  void SetUp() override {
    PartyItemsFixture::SetUp();
    // A cure works nine times in ten (the game's generator): start the
    // generator at a seed under which every cure here works, whatever ran
    // before in this process.
    SeedRandom(kSeed);
    // The category comes from the row number, so each row must carry its own index for the row
    // constants above to mean anything.
    for (int i = 0; i < ItemCount; ++i) Items.Rows[i].RowNumber = static_cast<std::uint16_t>(i);
    g_GameHeader.options.messageSpeed = 4;
    LocationKind = LocationWorldMap;
    // A ward left over from another test would make a new one have no effect.
    g_PartyRecord.encounterWard = 0;
    AddMember(0, HeroChara);
    AddMember(1, kCompanionChara);
  }
  void TearDown() override {
    // Tasks go first: one left over from a Run that hit its frame limit still holds the address of
    // args_, which dies with this fixture.
    KillAllTasks();
    CloseCaptionWindow();
    PartyItemsFixture::TearDown();
  }
  // Starts the member from a blank record with full HP and MP, so by default healing has nothing
  // to do. Tests lower the values they want healed.
  void AddMember(int slot, int chara) {
    BlankMember(chara);
    UnitRecord& u = *GetCharaUnit(chara);
    u.working[ValMaxHp] = 100;
    u.working[ValHp] = 100;
    u.working[ValMaxMp] = 50;
    u.working[ValMp] = 50;
    u.morale = 100;
    SetUnitLevelByte(u, 1);
    // Exactly four bytes are copied. "Mia" brings its closing zero along; "Hero" does not, so the
    // byte after it must already be zero from the blank record.
    std::memcpy(u.name, chara == HeroChara ? "Hero" : "Mia", 4);
    g_PartyRecord.slots[slot] = chara;
  }
  static UnitRecord& Member(int chara) { return *GetCharaUnit(chara); }
  // A belongings item of that row with one use.
  UseRecord Item(int row, int targetByte = TargetUser, int power = 30) {
    Items.Rows[row].TargetClass = static_cast<std::uint8_t>(targetByte);
    Items.Rows[row].EffectPower = static_cast<std::uint8_t>(power);
    Items.Rows[row].UseVerb = 3;
    std::memcpy(Items.Rows[row].Name, "Item", 4);
    const std::int32_t serial = CreateItemInstance(ItemKindItem, row, ItemStateItem, 1);
    AddPartyItem(serial);
    return UseRecord{serial, static_cast<std::int16_t>(ItemKindItem), static_cast<std::int16_t>(row)};
  }
  // Runs PerformUse in a task to its end; the captions shown, in order.
  std::vector<std::string> Run(int user, int target, int slotIndex, UseRecord use) {
    // Clears `done` and sets the result to -1 for each run. The arguments live in the fixture and
    // not on the stack, because the task keeps only their address.
    args_ = Args{user, target, slotIndex, use, -1, false};
    StartTask(Body, reinterpret_cast<std::uintptr_t>(&args_), NoCompletion, 0);
    std::vector<std::string> shown;
    // Each caption is read and then closed at once with Enter.
    for (int i = 0; i < kUseFrameLimit && !args_.done; ++i) {
      // Enter goes down on even frames and up on odd ones, so every second frame brings a fresh
      // key press to close the next caption.
      rig_.Frame({i % 2 == 0 ? menutest::KeyDown(13) : menutest::KeyUp(13)});
      if (IsCaptionWindowOpen()) {
        const std::string text = GetCaptionText(nullptr);
        // A caption can stay open over several frames, so a text is added only when it differs
        // from the last one. Two equal captions in direct succession therefore count as one.
        if (shown.empty() || shown.back() != text) shown.push_back(text);
      }
    }
    EXPECT_TRUE(args_.done);
    return shown;
  }
  int result() const { return args_.result; }
  static bool Contains(const std::vector<std::string>& shown, const char* text) {
    for (const auto& s : shown)
      if (s == text) return true;
    return false;
  }
  static int Count(const std::vector<std::string>& shown, const char* text) {
    int n = 0;
    for (const auto& s : shown) n += s == text;
    return n;
  }
  static bool Held(std::int32_t serial) {
    for (auto s : g_ItemContainers.partyItems.serials)
      if (s == serial) return true;
    return false;
  }

 private:
  struct Args {
    int user, target, slotIndex;
    UseRecord use;
    int result;
    bool done;
  };
  static void Body(std::uintptr_t a) {
    auto* args = reinterpret_cast<Args*>(a);
    // The result is stored before `done` is set, since `done` is what ends the loop in Run.
    args->result = PerformUse(args->user, args->target, args->slotIndex, args->use);
    args->done = true;
  }
  Args args_{};
  menutest::MenuScreenRig rig_{1};
};

// The hero is at 100 of 100 HP. The use still counts as made: the item is announced and removed,
// and only then does the caption tell that nothing changed.
TEST_F(UseOutsideBattleTest, HealingAtFullHpHasNoEffectAndIsStillUsedUp) {
  const UseRecord use = Item(kHealRow);
  const auto shown = Run(0, -1, -1, use);
  EXPECT_TRUE(Contains(shown, "Itemを使った。"));
  EXPECT_TRUE(Contains(shown, NoEffectText));
  EXPECT_FALSE(Held(use.id));
  EXPECT_EQ(result(), 0);
}

TEST_F(UseOutsideBattleTest, HealingRestoresUpToTheMaximumAndNamesTheAmount) {
  Member(kCompanionChara).working[ValHp] = 90;
  const UseRecord use = Item(kHealRow, TargetOneMember, 30);
  const auto shown = Run(0, 1, -1, use);
  EXPECT_EQ(Member(kCompanionChara).working[ValHp], 100);
  // The caption gives the HP really gained, not the power: 90 plus 30 is held at 100, so it says
  // 10.
  EXPECT_TRUE(Contains(shown, "Miaは体力が10回復！"));
  EXPECT_FALSE(Contains(shown, NoEffectText));
}

TEST_F(UseOutsideBattleTest, PartyWideHealingSaysNoEffectOnceWhenNobodyWasHurt) {
  const auto shown = Run(0, -1, -1, Item(kBothRow, TargetParty));
  // One caption speaks for the whole party rather than one for each member.
  EXPECT_EQ(Count(shown, NoEffectText), 1);
  Member(HeroChara).working[ValMp] = 40;
  const auto second = Run(0, -1, -1, Item(kBothRow, TargetPartyAlso));
  // The hero's missing MP is enough to count as an effect, so the companion, who is still full,
  // brings no caption.
  EXPECT_EQ(Count(second, NoEffectText), 0);
  EXPECT_EQ(Member(HeroChara).working[ValMp], 50);
}

TEST_F(UseOutsideBattleTest, TemplateOf245IsNeverHealed) {
  SetTplU16(Member(HeroChara), tpl::Number, UnhealableTemplate);
  Member(HeroChara).working[ValHp] = 10;
  const auto shown = Run(0, -1, -1, Item(kHealRow));
  EXPECT_EQ(Member(HeroChara).working[ValHp], 10);
  EXPECT_TRUE(Contains(shown, NoEffectText));
}

TEST_F(UseOutsideBattleTest, EachCureClassActsOnItsOwnStatuses) {
  struct Case {
    // `cured` is 1 when the status must change and 0 when it must stay as it was.
    int row, status, cured;
    const char* message;
  } cases[] = {
      {kPoisonCureRow, 2, 1, "Heroの毒がぬけた。"},
      {kPoisonCureRow, 32 | 2, 1, "Heroの麻痺が治った。"},
      {kPoisonCureRow, 64, 0, NoEffectText},
      {kMindCureRow, 64, 1, "Heroは目を覚ました。"},
      {kMindCureRow, 8, 1, "Heroは正気に戻った。"},
      {kMindCureRow, 128, 0, NoEffectText},
      {kCureAllRow, 4, 1, "Heroは魅了から覚めた。"},
      {kCureAllRow, 1, 1, "Heroの呪文封が解けた。"},
      {kCureAllRow, 256, 0, NoEffectText},  // not a status the cure knows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // The whole status word is set anew for each row, so no row depends on the cure before it.
    Member(HeroChara).status = static_cast<std::uint16_t>(c.status);
    const auto shown = Run(0, -1, -1, Item(c.row, TargetUser, 255));
    EXPECT_TRUE(Contains(shown, c.message));
    // Both sides are truth values: the status is unchanged exactly when no cure was expected.
    EXPECT_EQ(Member(HeroChara).status == c.status, c.cured == 0);
  }
}

TEST_F(UseOutsideBattleTest, LastingEffectsRefuseWhatTheyCannotDo) {
  Member(HeroChara).morale = 200;
  EXPECT_TRUE(Contains(Run(0, -1, -1, Item(kMoraleRow)), NoEffectText));

  const auto ward = Run(0, -1, -1, Item(kWardRow, TargetUser, 3));
  EXPECT_FALSE(Contains(ward, NoEffectText));
  EXPECT_EQ(g_PartyRecord.encounterWard, 3 * WardUnitsPerPower);
  // A running ward is neither extended nor replaced, even by a stronger one: power 5 leaves the 3
  // * WardUnitsPerPower in place.
  EXPECT_TRUE(Contains(Run(0, -1, -1, Item(kWardRow, TargetUser, 5)), NoEffectText));
  EXPECT_EQ(g_PartyRecord.encounterWard, 3 * WardUnitsPerPower);

  EXPECT_TRUE(Contains(Run(0, -1, -1, Item(kUnsealRow)), NoEffectText));  // nothing sealed
  // The same use works once a sealed scroll is among the belongings, and turns it from sealed to
  // ready.
  const std::int32_t sealed = CreateItemInstance(ItemKindScroll, 10, ItemStateSealed, 1);
  AddPartyItem(sealed);
  EXPECT_FALSE(Contains(Run(0, -1, -1, Item(kUnsealRow)), NoEffectText));
  EXPECT_EQ(ItemState(sealed), ItemStateReady);

  // A plain world: no mountain beside the party to open a path through.
  StoryWorld plain(false);
  EXPECT_TRUE(Contains(Run(0, -1, -1, Item(kPathsRow)), NoEffectText));
  EXPECT_TRUE(Contains(Run(0, -1, -1, Item(kLeaveRow)), NoEffectText));  // not in a dungeon
}

TEST_F(UseOutsideBattleTest, HalfAMonthPassesAndDetectionIsGivenItsPower) {
  g_GameHeader.daysPerMonth = 24;
  g_GameHeader.unitsPerDay = 800;
  const std::uint32_t before = g_GameHeader.clock;
  Run(0, -1, -1, Item(kHalfMonthRow));
  // A month is 24 * 800 = 19200 units, so the clock must advance by 9600.
  EXPECT_EQ(g_GameHeader.clock - before, 24u * 800u / 2u);

  // Power 20 + 10 x insight x intelligence: 620 finds every hidden town in view.
  StoryWorld world(false);
  TownRecord& town = g_ScenarioHeader.towns[3];
  town.id = 4;
  town.x = 8;
  town.y = 5;
  town.lookFlag = 1;
  // The view is centred after StoryWorld has put the party at (5, 5). The town at (8, 5), three
  // cells east, then lies inside it.
  CenterFieldView();
  Member(HeroChara).working[ValInsight] = 6;
  Member(HeroChara).working[ValIntelligence] = 10;
  Run(0, -1, -1, Item(kDetectRow, TargetUser, 20));
  EXPECT_EQ(town.lookFlag, 0);
}

TEST_F(UseOutsideBattleTest, LeavingTheDungeonGoesToItsEntranceOrThePairedOne) {
  const ScenarioHeader saved = g_ScenarioHeader;
  g_ScenarioHeader.dungeonCount = 10;
  g_ScenarioHeader.dungeons.assign(10, DungeonRecord{});
  for (int i = 0; i < 10; ++i) {
    // Each dungeon gets its own x, so worldX alone tells whose entrance was used: 15 can only be
    // dungeon 5.
    g_ScenarioHeader.dungeons[i].x = 10 + i;
    g_ScenarioHeader.dungeons[i].y = 20 + i;
  }
  struct Case {
    // For index 6 the upper half of a pair leads out through its partner, dungeon 5, and the
    // current index follows. Dungeon 7 has the same link kind but leaves by its own entrance.
    int index, linkKind, location, worldX, indexAfter;
  } cases[] = {
      {2, 0, LocationWorldMap, 12, 2},
      {6, DungeonLinkPairUpper, LocationWorldMap, 15, 5},
      {7, DungeonLinkPairUpper, LocationWorldMap, 17, 7},  // not one of 4, 6, 8
      {9, 0, LocationTown, -1, 9},                         // the last dungeon
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // Each run moves the party out, so the location has to be set back to the dungeon for the next
    // row.
    LocationKind = LocationDungeon;
    g_SceneBlock.dungeonIndex = c.index;
    // -1 is no entrance here. It survives the last row, which shows that going to the town leaves
    // the map position alone.
    g_SceneBlock.worldX = -1;
    g_ScenarioHeader.dungeons[c.index].linkKind = c.linkKind;
    Run(0, -1, -1, Item(kLeaveRow));
    EXPECT_EQ(LocationKind, c.location);
    EXPECT_EQ(g_SceneBlock.worldX, c.worldX);
    EXPECT_EQ(g_SceneBlock.dungeonIndex, c.indexAfter);
  }
  g_ScenarioHeader = saved;
}

TEST_F(UseOutsideBattleTest, CharmRisesByFiveUpTo600) {
  Member(HeroChara).base[ValCharm] = 598;
  Member(HeroChara).working[ValCharm] = 598;
  Run(0, -1, -1, Item(ItemCharm));
  // 598 + 5 would be 603; the rise stops at 600.
  EXPECT_EQ(Member(HeroChara).base[ValCharm], 600);
  Member(HeroChara).working[ValCharm] = 600;
  EXPECT_TRUE(Contains(Run(0, -1, -1, Item(ItemCharm)), NoEffectText));
}

TEST_F(UseOutsideBattleTest, HandOverCodesFollowTheItemAndItsSuccess) {
  struct Case {
    // `works` chooses the StoryWorld built for the row; `id` and `argument` are the hand-over
    // expected afterwards.
    int row, works, id, argument;
  } cases[] = {
      {ItemKeyHint, 1, FieldEffectKeyHint, 1},
      {ItemCalendar, 1, FieldEffectCalendar, -1},
      {ItemSummon, 0, FieldEffectSummon, 1},    // even when nothing came
      {ItemMap, 1, FieldEffectMap, -1},
      {ItemTear, 1, FieldEffect275, -1},
      {ItemTear, 0, FieldEffectNone, -1},
      {ItemChalice, 1, FieldEffect276, -1},
      {ItemHorn, 0, FieldEffectNone, -1},
      {ItemHorn, 1, FieldEffect277, -1},
      {ItemTownGem, 1, FieldEffect278, -1},
      {ItemTownGem, 0, FieldEffectNone, -1},
      {300, 0, FieldEffectNone, -1},            // a story row no number names
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // Without this, a code left by the previous row could pass for this row's result.
    ClearPendingFieldEffect();
    StoryWorld world(c.works != 0);
    const UseRecord use = Item(c.row);
    // The user is party slot 1, so an expected argument of 1 can be told from slot 0 and from -1,
    // which stands for no argument.
    const auto shown = Run(1, -1, -1, use);
    EXPECT_EQ(PendingFieldEffect.id, c.id);
    EXPECT_EQ(PendingFieldEffect.argument, c.argument);
    EXPECT_FALSE(Held(use.id));  // used up either way
    if (c.row == ItemSummon) {
      EXPECT_FALSE(Contains(shown, NoEffectText));
    }
  }
}

TEST_F(UseOutsideBattleTest, ATakenTriggerMarksTheEventAndNamesItemAndUser) {
  // A quest page waits for this item; another item is not its.
  TakingQuest quest(1, CondItemUsed, kHealRow);
  // Leaves room for healing, so the second use has a real effect.
  Member(HeroChara).working[ValHp] = 50;
  Run(1, 0, -1, Item(kManaRow, TargetOneMember));
  EXPECT_EQ(CampEventPending, 0);
  Run(1, 0, -1, Item(kHealRow, TargetOneMember));
  EXPECT_EQ(CampEventPending, 1);
  // User and target are different slots here, 1 and 0, so the check shows which of the two the
  // event remembers.
  EXPECT_EQ(SlotAt(TakingQuest::Slot).MemberSlot, 1);  // the user
}

TEST_F(UseOutsideBattleTest, SpellsAreNeverConsumedAndScrollsLeaveTheirSlot) {
  Items.Rows[kHealRow].CostKind = 1;
  Items.Rows[kHealRow].CostAmount = 20;
  Items.Rows[kHealRow].TargetClass = TargetUser;
  Items.Rows[kHealRow].EffectPower = 30;
  Member(HeroChara).working[ValHp] = 10;
  Member(HeroChara).working[ValMp] = 20;
  // A spell has no item instance, so its record carries the row number as id where an item or
  // scroll carries a serial.
  const UseRecord spell{kHealRow, UseSourceSpell, kHealRow};
  Run(0, -1, 0, spell);
  EXPECT_EQ(Member(HeroChara).working[ValMp], 0);  // exactly the cost
  const int hpAfter = Member(HeroChara).working[ValHp];
  EXPECT_GT(hpAfter, 10);
  Run(0, -1, 0, spell);  // one short: refused before anything
  EXPECT_EQ(Member(HeroChara).working[ValHp], hpAfter);

  const std::int32_t scroll = CreateItemInstance(ItemKindScroll, kManaRow, ItemStateReady, 1);
  Items.Rows[kManaRow].TargetClass = TargetUser;
  Items.Rows[kManaRow].EffectPower = 30;
  Member(HeroChara).slot16[4] = scroll;
  // The slot index 4 must name the place in slot16 that holds this scroll, since that is the entry
  // the use empties.
  Run(0, -1, 4, UseRecord{scroll, UseSourceScroll, kManaRow});
  EXPECT_EQ(Member(HeroChara).slot16[4], -1);
  // The spells above left MP at 0, so 30 is exactly the scroll's power.
  EXPECT_EQ(Member(HeroChara).working[ValMp], 30);
}

TEST_F(UseOutsideBattleTest, AnHpCostToZeroCollapsesTheUser) {
  // Cost kind 2 takes HP, and a cost of 40 against 40 HP leaves exactly 0.
  Items.Rows[kManaRow].CostKind = 2;
  Items.Rows[kManaRow].CostAmount = 40;
  Items.Rows[kManaRow].TargetClass = TargetUser;
  const UseRecord spell{kManaRow, UseSourceSpell, kManaRow};
  // A companion stays behind where the party was.
  Member(kCompanionChara).working[ValHp] = 40;
  LocationKind = LocationTown;
  g_SceneBlock.worldPlaceIndex = 3;
  Run(1, -1, 0, spell);
  EXPECT_EQ(result(), 1);
  // 0xffff marks an empty party slot: the companion has left the party, and the record keeps place
  // 3, where the party stood.
  EXPECT_EQ(PartyMember(1), 0xffff);
  EXPECT_EQ(g_CharaTable.records[kCompanionChara].placeIndex, 3);
  // The collapse of a companion neither closes the camp nor ends the game; the hero's does, as the
  // last part shows.
  EXPECT_EQ(CampLeaveRequest, 0);
  EXPECT_EQ(GameOverPending, 0);
  // The hero ends the game (deluxe: unless on the trip to the other world).
  Member(HeroChara).working[ValHp] = 40;
#if defined(ORV_EDITION_DELUXE)
  const std::int32_t trip = g_OtherWorldBlock.tripState;
  g_OtherWorldBlock.tripState = 4;
  Run(0, -1, 0, spell);
  EXPECT_EQ(result(), 1);
  // The camp closes and the field takes the party home afterwards.
  EXPECT_EQ(TripReturnDue(), 1);
  EXPECT_EQ(CampLeaveRequest, 1);
  EXPECT_EQ(GameOverPending, 0);
  // The pending return, the leave request and the trip state are all undone, so that the last part
  // starts from an ordinary world and its request to leave is its own.
  DropTripReturn();
  CampLeaveRequest = 0;
  g_OtherWorldBlock.tripState = trip;
  // The collapse used up the HP, so the hero needs 40 again to be able to pay.
  Member(HeroChara).working[ValHp] = 40;
#endif
  Run(0, -1, 0, spell);
  EXPECT_EQ(result(), 1);
  EXPECT_EQ(GameOverPending, 1);
  EXPECT_EQ(CampLeaveRequest, 1);
}

TEST_F(UseOutsideBattleTest, NothingHappensForAnEmptyUserSlotOrAnUnregisteredSerial) {
  Member(HeroChara).working[ValHp] = 10;
  const UseRecord use = Item(kHealRow);
  EXPECT_TRUE(Run(3, -1, -1, use).empty());  // party slot 3 is empty
  // The refusal comes before anything is consumed: no caption appears and the item stays in the
  // belongings.
  EXPECT_TRUE(Held(use.id));
  // Kind and row are valid, but no item was created under serial 9999, and that alone stops the
  // use.
  const UseRecord ghost{9999, static_cast<std::int16_t>(ItemKindItem), kHealRow};
  EXPECT_TRUE(Run(0, -1, -1, ghost).empty());
  EXPECT_EQ(Member(HeroChara).working[ValHp], 10);
}

}  // namespace
