// Party remarks in battle over fixed seeds: who speaks, how often, and what
// the remarks do to relations, orders and the support call.

#include <gtest/gtest.h>

#include <cstring>

#include "battle/BattleFixture.h"
#include "battle/lines/BattleLines.h"
#include "battle/move/Defeat.h"
#include "battle/remarks/PartyRemarks.h"
#include "battle/state/FighterValues.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "world/records/GameHeader.h"
#include "support/ToolkitTestKit.h"
#include "world/common/GameRandom.h"
#include "world/items/ItemInstance.h"
#include "world/items/ItemRegistry.h"
#include "world/tables/GameTables.h"
#include "world/tables/ItemTable.h"
#include "world/tables/TableRowQueries.h"

namespace {

constexpr int Proud = 2, Shy = 8, MagicMinded = 16;  // trait byte 46
constexpr int Loyal = 1;                             // trait byte 47
constexpr int SupportRow = 7, AttackRow = 8;

class PartyRemarksTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    g_GameHeader.options.battleMessageSpeed = 2;
    AllocItemTable(&Items, 20);
    for (int i = 0; i < 20; ++i) Items.Rows[i].RowNumber = static_cast<std::uint16_t>(i);
    Items.Rows[SupportRow].TargetClass = 2;
    Items.Rows[AttackRow].TargetClass = 4;
    SetPlaceContext(4);
    for (auto& p : g_BattleState.presentSlots) p = NoSlot;
    // The one bubble request is filled by whoever speaks: nobody has yet.
    g_BattleLineRequest = BattleLineRequest{};
  }
  void TearDown() override {
    KillAllTasks();
    SetPlaceContext(0);
    FreeItemTable(&Items);
    BattleFixture::TearDown();
  }
  // A speaking party member with the traits, HP in percent, relations 100.
  BattleUnit* Member(int k, int t46 = 0, int t47 = 0, int hp = 100) {
    BattleUnit* u = Put(k, k, 8);
    u->sourceIndex = k;
    UnitRecord& f = *Fighter(k);
    SetTplByte(f, tpl::Speech, 1);
    SetTplByte(f, fighter::PersonalityTraits, static_cast<std::uint8_t>(t46));
    SetTplByte(f, fighter::FightingTraits, static_cast<std::uint8_t>(t47));
    f.working[ValMaxHp] = 100;
    f.working[ValHp] = static_cast<std::uint16_t>(hp);
    f.status = 0;
    std::memset(f.relation, 100, sizeof f.relation);
    for (int s = 0; s < 8; ++s) f.slot16[s] = -1;
    return u;
  }
  BattleUnit* Foe(int k, int target) {
    BattleUnit* u = Put(k, k, 1);
    u->target = target;
    return u;
  }
  static int Rel(int from, int toward) { return GetCharaUnit(from)->relation[toward]; }
  // The code the last remark raised and its speaker slot (-1 none); ends the
  // bubble.
  struct Said {
    int code = 0;
    const UnitRecord* speaker = nullptr;
  };
  static void Hush() {
    KillAllTasks();
    g_BattleLineRequest = BattleLineRequest{};
  }
  static Said Heard() {
    Said s{g_BattleLineRequest.code, g_BattleLineRequest.speaker};
    Hush();
    return s;
  }
};

TEST_F(PartyRemarksTest, WithdrawalNeedsLowMoraleAndAFreeVoice) {
  struct Case {
    int morale, status, low, high;
  } cases[] = {{29, 0, 340, 460}, {30, 0, 0, 0}, {29, 64, 0, 0}, {29, 4, 0, 0}, {29, 2, 340, 460}};
  for (const Case& c : cases) {
    Member(1);
    Fighter(1)->morale = static_cast<std::uint8_t>(c.morale);
    Fighter(1)->status = static_cast<std::uint16_t>(c.status);
    int said = 0;
    for (int seed = 1; seed <= 1000; ++seed) {
      SeedRandom(static_cast<std::uint32_t>(seed));
      Hush();
      RemarkWithdraw(1);
      if (g_BattleLineRequest.code == RemarkWithdrawCode) ++said;
    }
    Hush();
    if (IsStandard) {
      EXPECT_EQ(said, 0);
    } else {
      EXPECT_GE(said, c.low) << "morale " << c.morale << " status " << c.status;
      EXPECT_LE(said, c.high) << "morale " << c.morale << " status " << c.status;
    }
  }
}

TEST_F(PartyRemarksTest, SilencedOrAbsentSpeakersSayNothing) {
  Member(1);
  Member(2);
  struct Case {
    int status, speaks;
  } cases[] = {{0, 1}, {1, 1}, {2, 1}, {32, 1}, {256, 1}, {4, 0}, {8, 0}, {16, 0}, {64, 0}, {128, 0}};
  for (const Case& c : cases) {
    Fighter(1)->status = static_cast<std::uint16_t>(c.status);
    EXPECT_EQ(CanSpeakInBattle(1), c.speaks) << c.status;
    Hush();
    RemarkNotTheEnemy(1);
    EXPECT_EQ(Heard().code, c.speaks ? RemarkNotTheEnemyCode : 0) << c.status;
  }
  Put(5, 9, 1);
  EXPECT_EQ(CanSpeakInBattle(5), 0);
  Unit(2)->present = 0;
  EXPECT_EQ(CanSpeakInBattle(2), 0);
}

TEST_F(PartyRemarksTest, TheBubbleRequestCarriesSpeakerPositionAndTime) {
  Member(0);
  Member(3);
  g_BattleState.presentSlots[0] = 0;
  g_BattleState.presentSlots[1] = 3;
  GetCharaUnit(3)->relation[0] = 50;
  RemarkDefeatThisToo(3, 0);
  EXPECT_EQ(g_BattleLineRequest.code, RemarkDefeatThisTooCode);
  EXPECT_EQ(g_BattleLineRequest.speaker, Fighter(3));
  EXPECT_EQ(g_BattleLineRequest.other, Fighter(0));
  EXPECT_EQ(g_BattleLineRequest.position, 1);
  EXPECT_EQ(g_BattleLineRequest.windowWord, 1);
  EXPECT_EQ(g_BattleLineRequest.displayTime, 40);
  Hush();
  g_GameHeader.options.battleMessageSpeed = 0;
  RemarkDefeatThisToo(3, 0);
  EXPECT_EQ(g_BattleLineRequest.displayTime, 0);
  Hush();
  // Liking the actor keeps the complaint back.
  GetCharaUnit(3)->relation[0] = 51;
  RemarkDefeatThisToo(3, 0);
  EXPECT_EQ(Heard().code, 0);
}

TEST_F(PartyRemarksTest, OnlyACompanionsFallIsMourned) {
  Member(0);
  Member(1, Proud);
  Member(2);
  Fighter(0)->working[ValHp] = 0;
  DefeatUnit(0, 0);
  EXPECT_EQ(Heard().code, 0);
  Fighter(2)->working[ValHp] = 0;
  DefeatUnit(2, 0);
  // Slot 0 has fallen: slot 1 is the one left to speak, and it is proud.
  const Said said = Heard();
  EXPECT_EQ(said.code, RemarkAvengeCode);
  EXPECT_EQ(said.speaker, Fighter(1));
}

TEST_F(PartyRemarksTest, ACallForHelpMovesRelationsOrAsksForMagic) {
  Member(1, 0, 0, 30);
  Member(2);
  Member(3);
  Foe(5, 1);
  Fighter(2)->relation[1] = 200;  // always answers
  Fighter(3)->relation[1] = 50;   // never asked to (no draw)
  const int before2 = Rel(1, 2), before3 = Rel(1, 3);
  RemarkCallForHelp(1);
  EXPECT_EQ(Heard().code, RemarkCallForHelpCode);
  EXPECT_EQ(Unit(2)->target, 5);
  EXPECT_EQ(Unit(3)->target, NoSlot);
  EXPECT_EQ(Rel(1, 2), before2 + 1);
  EXPECT_EQ(Rel(1, 3), before3 - 1);
  EXPECT_EQ(Unit(1)->remarkState, 0);

  // A magic-minded caller asks for support instead.
  SetTplByte(*Fighter(1), fighter::PersonalityTraits, MagicMinded);
  Unit(2)->target = NoSlot;
  RemarkCallForHelp(1);
  EXPECT_EQ(Heard().code, RemarkCallForHelpCode);
  EXPECT_EQ(Unit(1)->remarkState, 1);
  EXPECT_EQ(Unit(2)->target, NoSlot);

  // Wanting help: at most 32 % HP, about one time in twenty.
  for (int hp : {33, 32}) {
    Fighter(1)->working[ValHp] = static_cast<std::uint16_t>(hp);
    int wants = 0;
    for (int seed = 1; seed <= 2000; ++seed) {
      SeedRandom(static_cast<std::uint32_t>(seed));
      wants += WantsHelp(1);
    }
    if (hp == 33) {
      EXPECT_EQ(wants, 0);
    } else {
      EXPECT_NEAR(wants, 100, 40);
    }
  }
}

TEST_F(PartyRemarksTest, ThanksSettleTheSupportCall) {
  Member(1);
  Member(2);
  Unit(2)->remarkState = 1;
  const int before = Rel(1, 2);
  EXPECT_EQ(ThankRescuer(1, 2), 1);
  EXPECT_EQ(Heard().code, RemarkThanksCode);
  EXPECT_EQ(Rel(1, 2), before + 1);
  EXPECT_EQ(Unit(2)->remarkState, 0);
  EXPECT_EQ(ThankRescuer(1, 2), 0);  // nothing was asked

  Unit(2)->remarkState = 1;
  SetTplByte(*Fighter(1), fighter::PersonalityTraits, Proud);
  EXPECT_EQ(ThankRescuer(1, 2), 0);
  EXPECT_EQ(Unit(2)->remarkState, 1);
  // A proud member answers an attack spell on its foe in silence.
  Foe(5, 1);
  SettleSupportCall(2, 5);
  EXPECT_EQ(Unit(2)->remarkState, 0);
  EXPECT_EQ(Rel(1, 2), before + 2);
  EXPECT_EQ(Heard().code, 0);

  // An empty slot only clears the call.
  Unit(2)->remarkState = 1;
  Unit(1)->present = 0;
  EXPECT_EQ(ThankRescuer(1, 2), 0);
  EXPECT_EQ(Unit(2)->remarkState, 0);
}

TEST_F(PartyRemarksTest, TheRescuedThankTheActorForTheKill) {
  Member(0);
  Member(2, MagicMinded, 0, 20);
  Foe(5, 2);
  int thanks = 0;
  for (int seed = 1; seed <= 1000; ++seed) {
    SeedRandom(static_cast<std::uint32_t>(seed));
    const int before = Rel(0, 2);
    if (RemarkThanksForRescue(0, 5)) {
      ++thanks;
      EXPECT_EQ(Rel(0, 2), std::min(200, before + 1));
      EXPECT_EQ(Heard().speaker, Fighter(2));
    }
  }
  EXPECT_NEAR(thanks, 100, 35);
  // The kill of a follower or a summoned ally (slots 10-15), or of a foe,
  // is thanked by nobody; nor does a member thank itself.
  for (int actor : {2, 5, 10, 15}) {
    for (int seed = 1; seed <= 200; ++seed) {
      SeedRandom(static_cast<std::uint32_t>(seed));
      EXPECT_EQ(RemarkThanksForRescue(actor, 5), 0) << "actor " << actor;
    }
  }
  EXPECT_EQ(Heard().code, 0);
  Fighter(2)->working[ValHp] = 33;
  for (int seed = 1; seed <= 200; ++seed) {
    SeedRandom(static_cast<std::uint32_t>(seed));
    EXPECT_EQ(RemarkThanksForRescue(0, 5), 0);
  }
}

TEST_F(PartyRemarksTest, SteppingInWithABlowASupportOrAnAttackSpell) {
  Member(1, 0, 0, 20);  // the comrade in trouble
  Foe(5, 1);
  // A loyal rescuer takes on the foe.
  Member(2, 0, Loyal);
  const int before = Rel(2, 1);
  RemarkIntervene(2, 1);
  EXPECT_EQ(Heard().code, RemarkInterveneCode);
  EXPECT_EQ(Unit(2)->target, 5);
  EXPECT_EQ(Rel(2, 1), before + 1);

  // A magic-minded one supports with a spell it can cast...
  Member(3, MagicMinded);
  Fighter(3)->slot16[0] = AttackRow;
  Fighter(3)->slot16[1] = SupportRow;
  RemarkIntervene(3, 1);
  EXPECT_EQ(Heard().code, RemarkInterveneCode);
  EXPECT_EQ(Unit(3)->magic.category, ItemCategoryCode(&Items.Rows[SupportRow]));
  EXPECT_EQ(Unit(3)->magic.number, 1);
  EXPECT_EQ(Unit(3)->magic.firstTarget, 1);
  EXPECT_EQ(Unit(3)->magic.secondTarget, NoSlot);
  // ...or with a scroll: the slot holds the scroll's serial.
  Fighter(3)->slot16[1] = -1;
  Fighter(3)->slot16[4] = CreateItemInstance(ItemKindScroll, SupportRow, 1, 0);
  Unit(3)->magic = UnitOrder{};
  RemarkIntervene(3, 1);
  EXPECT_EQ(Heard().code, RemarkInterveneCode);
  EXPECT_EQ(Unit(3)->magic.number, 4);
  // No support at hand: nothing.
  Fighter(3)->slot16[4] = -1;
  Unit(3)->magic = UnitOrder{};
  RemarkIntervene(3, 1);
  EXPECT_EQ(Heard().code, 0);
  EXPECT_EQ(Unit(3)->magic.number, 0);

  // A plain one casts an attack spell on the foe.
  Member(4);
  Fighter(4)->slot16[2] = AttackRow;
  RemarkIntervene(4, 1);
  EXPECT_EQ(Heard().code, RemarkInterveneCode);
  EXPECT_EQ(Unit(4)->target, 5);
  EXPECT_EQ(Unit(4)->magic.number, 2);
  EXPECT_EQ(Unit(4)->magic.firstTarget, 5);
  // Without a foe on the comrade, no spell is aimed.
  Unit(5)->target = NoSlot;
  Unit(4)->magic = UnitOrder{};
  RemarkIntervene(4, 1);
  EXPECT_EQ(Heard().code, 0);

  // Finding a rescuer: one candidate, about one time in twenty; never for a
  // comrade who already called for support.
  Unit(5)->target = 1;
  int found = 0;
  for (int seed = 1; seed <= 2000; ++seed) {
    SeedRandom(static_cast<std::uint32_t>(seed));
    int j = NoSlot;
    if (FindRescuer(1, &j)) ++found;
  }
  EXPECT_GT(found, 0);
  Unit(1)->remarkState = 1;
  for (int seed = 1; seed <= 300; ++seed) {
    SeedRandom(static_cast<std::uint32_t>(seed));
    EXPECT_EQ(FindRescuer(1, nullptr), 0);
  }
  EXPECT_EQ(FindRescuer(5, nullptr), 0);  // only party members are stepped in for
}

TEST_F(PartyRemarksTest, UrgingToFightOrFleeChangesOrdersOrRelations) {
  struct Case {
    int t46, t47, command, status, hp, code;
    int low, high;
  } cases[] = {
      {Proud, Loyal, CommandDefend, 0, 100, RemarkUrgeFightCode, 50, 160},       // 5 %
      {Proud, Loyal, CommandDefend, 0, 80, RemarkUrgeFightCode, 0, 0},           // not above 80 %
      {Proud, Loyal, CommandDefend, 2, 100, RemarkUrgeFightCode, 0, 0},          // a status
      {Proud, 0, CommandDefend, 0, 100, RemarkUrgeFightCode, 0, 0},              // the urger is not loyal
      {Proud | MagicMinded, 0, CommandAttack, 256, 3, RemarkUrgeFleeCode, 130, 270},  // 10 %
      {Proud | MagicMinded, 0, CommandDefend, 256, 3, RemarkUrgeFleeCode, 0, 0},      // not attacking
  };
  for (const Case& c : cases) {
    int urged = 0, stoodBy = 0;
    for (int seed = 1; seed <= 2000; ++seed) {
      Member(1, c.t46, c.t47);
      Member(2, Shy, Loyal, c.hp);
      Unit(2)->command = Unit(2)->commandInForce = static_cast<std::uint8_t>(c.command);
      Fighter(2)->status = static_cast<std::uint16_t>(c.status);
      SeedRandom(static_cast<std::uint32_t>(seed));
      if (c.code == RemarkUrgeFightCode) RemarkUrgeToFight(1);
      else RemarkUrgeToFlee(1);
      if (Heard().code != c.code) continue;
      ++urged;
      const bool standsBy = Unit(2)->command == CommandStandBy && Unit(2)->commandInForce == CommandStandBy;
      stoodBy += standsBy;
      // Either the urger is put out, or the urged one obeys and is put out.
      EXPECT_EQ(Rel(1, 2), standsBy ? 100 : 99) << seed;
      EXPECT_EQ(Rel(2, 1), standsBy ? 99 : 100) << seed;
    }
    EXPECT_GE(urged, c.low) << c.code << " hp " << c.hp;
    EXPECT_LE(urged, c.high) << c.code << " hp " << c.hp;
    if (urged > 0) {
      EXPECT_NEAR(stoodBy * 100 / urged, 30, 15);
    }
  }
}

class GuardExchangeTest : public PartyRemarksTest {
 protected:
  void SetUp() override {
    PartyRemarksTest::SetUp();
    Member(1);  // guarded
    BattleUnit* g = Member(2);
    g->guarded = 1;
    g->command = g->commandInForce = CommandGuard;
    // A seed whose first draw opens the exchange.
    while (true) {
      SeedRandom(seed_);
      if (Random() % 10 == 0) break;
      ++seed_;
    }
  }
  void Run() {
    Hush();
    done_ = 0;
    SeedRandom(seed_);
    StartTask([](std::uintptr_t arg) {
      RemarkGuardExchange(1);
      *reinterpret_cast<int*>(arg) = 1;
    }, reinterpret_cast<std::uintptr_t>(&done_));
  }
  std::uint32_t seed_ = 1;
  int done_ = 0;
  toolkit::ToolkitDisplay display_;
  toolkit::ToolkitFrames frames_;
};

TEST_F(GuardExchangeTest, TheGuardedMemberSendsItsGuardToFightAfterBothHaveSpoken) {
  Run();
  frames_.Frames(3);
  if (IsStandard) {
    EXPECT_EQ(done_, 1);
    EXPECT_EQ(g_BattleLineRequest.code, 0);
    EXPECT_EQ(Unit(2)->command, CommandGuard);
    return;
  }
  EXPECT_EQ(g_BattleLineRequest.code, RemarkGuardSentCode);
  EXPECT_EQ(g_BattleLineRequest.other, Fighter(2));
  EXPECT_EQ(done_, 0);
  int sentFrames = 0, answerFrames = 0;
  for (int i = 0; i < 300 && !done_; ++i) {
    frames_.Frame();
    if (done_) break;
    if (g_BattleLineRequest.code == RemarkGuardSentCode) ++sentFrames;
    if (g_BattleLineRequest.code == RemarkGuardAnswerCode && g_BattleLineRequest.speaker == Fighter(2)) {
      ++answerFrames;
      EXPECT_EQ(Unit(2)->command, CommandGuard);  // still guarding while it speaks
    }
  }
  // Each line stays up for its bubble's time before the next comes.
  EXPECT_GE(sentFrames, 30);
  EXPECT_GE(answerFrames, 30);
  EXPECT_EQ(done_, 1);
  EXPECT_EQ(Unit(2)->command, CommandAttack);
  EXPECT_EQ(Unit(2)->commandInForce, CommandAttack);
}

// At battle message speed 0 each line of the exchange stays up until the
// player's key: the turn waiting for the bubble goes on after two keys.
TEST_F(GuardExchangeTest, AtMessageSpeedZeroEachLineWaitsForAKey) {
  if (IsStandard) GTEST_SKIP() << "the standard edition has no guard exchange";
  struct Options {
    GameOptions saved = g_GameHeader.options;
    ~Options() { g_GameHeader.options = saved; }
  } options;
  g_GameHeader.options.battleMessageSpeed = 0;
  g_GameHeader.options.controlMode = 1;  // keyboard: Enter goes on
  Run();
  frames_.Frames(3);
  ASSERT_EQ(g_BattleLineRequest.code, RemarkGuardSentCode);
  frames_.Frames(200);
  EXPECT_EQ(g_BattleLineRequest.code, RemarkGuardSentCode);  // no key, no end
  EXPECT_EQ(done_, 0);
  frames_.Tap(toolkit::VkEnter);
  frames_.Frames(5);
  ASSERT_EQ(g_BattleLineRequest.code, RemarkGuardAnswerCode);
  EXPECT_EQ(g_BattleLineRequest.speaker, Fighter(2));
  frames_.Frames(200);
  EXPECT_EQ(done_, 0);
  frames_.Tap(toolkit::VkEnter);
  frames_.Frames(5);
  EXPECT_EQ(done_, 1);
  EXPECT_EQ(Unit(2)->command, CommandAttack);
}

TEST_F(GuardExchangeTest, UnderAttackOnlyTheTimidCallTheirGuard) {
  Foe(5, 1)->guardWord2 = 1;
  Run();
  frames_.Frames(3);
  EXPECT_EQ(g_BattleLineRequest.code, 0);  // bold and under attack: nothing
  EXPECT_EQ(done_, 1);
  SetTplByte(*Fighter(1), fighter::PersonalityTraits, Shy);
  Run();
  frames_.Frames(3);
  if (IsStandard) {
    EXPECT_EQ(g_BattleLineRequest.code, 0);
    return;
  }
  EXPECT_EQ(g_BattleLineRequest.code, RemarkGuardCalledCode);
  EXPECT_EQ(done_, 0);
  for (int i = 0; i < 300 && !done_; ++i) frames_.Frame();
  EXPECT_EQ(done_, 1);
  EXPECT_EQ(Unit(2)->command, CommandGuard);
}

}  // namespace
