// The roster: the family's fates from fixed odds, the imported companions,
// and a sweep of whole scenarios on the sample set that checks every rule
// the roster's placement promises and that no search took its fallback.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "SampleData.h"
#include "engine/common/Fnv1a.h"
#include "shell/save/ScenarioSlots.h"
#include "support/SampleTargetIn.h"
#include "support/TempFolder.h"
#include "world/common/GameRandom.h"
#include "world/gen/NewGame.h"
#include "world/gen/SweepCode.h"
#include "world/gen/roster/RosterCompanions.h"
#include "world/gen/roster/RosterInternal.h"
#include "world/items/ItemContainers.h"
#include "world/letters/Letters.h"
#include "world/maps/DungeonCells.h"
#include "world/records/GameHeader.h"
#include "world/records/ScenarioHeader.h"
#include "world/state/Party.h"
#include "world/state/ScenarioFlags.h"
#include "world/state/Unit.h"
#include "world/tables/GameTables.h"

namespace {

using roster::Rec;

// --- Fates from fixed odds ----------------------------------------------------------------

class FamilyFates : public ::testing::Test {
 protected:
  void SetUp() override {
    AllocCharaTable();
  }
  void TearDown() override { FreeCharaTable(); }
  // Draws the fates with the odds o1-o9 from seed s.
  void Draw(const std::vector<int>& odds, unsigned seed, int adversary = 214) {
    for (int i = 0; i < 9; ++i) roster::g_odds[i] = static_cast<std::uint8_t>(odds[static_cast<std::size_t>(i)]);
    for (int id = RosterKing; id <= RosterSecondQueen; ++id) {
      Rec(id).state = CharaEmpty;
      Rec(id).subState = 0;
      Rec(id).parent = 0;
    }
    SeedRandom(seed);
    roster::DrawFamilyFates(adversary);
  }
  static std::pair<int, int> Fate(int id) { return {Rec(id).state, Rec(id).subState}; }
};

TEST_F(FamilyFates, FixedOddsGiveTheirFates) {
  using P = std::pair<int, int>;
  for (unsigned seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    // Never out of play, never free: a captive king and queen; o4 = 0 puts
    // the princesses under an alias, and no second queen.
    Draw({0, 0, 0, 0, 0, 0, 0, 0, 0}, seed);
    EXPECT_EQ(Fate(RosterKing), P(2, 2));
    EXPECT_EQ(Fate(RosterQueen), P(2, 2));
    EXPECT_EQ(Fate(RosterFirstPrincess), P(3, 3));
    EXPECT_TRUE(Fate(RosterSecondPrincess) == P(3, 3) || Fate(RosterSecondPrincess) == P(5, 0));
    EXPECT_EQ(Fate(RosterSecondQueen), P(5, 0));
    EXPECT_EQ(Rec(RosterFirstPrincess).parent, RosterKing);

    // Out of play and back (o7): the king 4/7, the princesses under an
    // alias, one of the two made captive when both are.
    auto aliasOrOneCaptive = [] {
      const P a = Fate(RosterFirstPrincess), b = Fate(RosterSecondPrincess);
      if (a == P(3, 3)) return b == P(5, 0) || b == P(2, 2) || b == P(4, 4);
      return a == P(2, 2) && b == P(3, 3);
    };
    Draw({100, 0, 0, 0, 0, 0, 100, 0, 0}, seed);
    EXPECT_EQ(Fate(RosterKing), P(4, 7));
    EXPECT_TRUE(Fate(RosterQueen) == P(4, 4) || Fate(RosterQueen) == P(6, 10));
    EXPECT_TRUE(aliasOrOneCaptive());
    EXPECT_NE(Fate(RosterSecondPrincess), P(4, 4));

    // Free again with a second queen (o8, o9): she comes back (4/7), the
    // queen is 6/10, the second princess is hers (4/4) or under an alias.
    Draw({100, 0, 0, 0, 0, 0, 0, 100, 100}, seed);
    EXPECT_EQ(Fate(RosterKing), P(4, 4));
    EXPECT_EQ(Fate(RosterQueen), P(6, 10));
    EXPECT_EQ(Fate(RosterSecondQueen), P(4, 7));
    EXPECT_TRUE(aliasOrOneCaptive());
    if (Fate(RosterSecondPrincess) == P(4, 4)) {
      EXPECT_EQ(Rec(RosterSecondPrincess).parent, RosterSecondQueen);
    }
    // The adversary with its own odds may keep the second queen at 8.
    Draw({100, 0, 0, 0, 0, 0, 0, 100, 100}, seed, 220);
    const int s = Rec(RosterSecondQueen).subState;
    EXPECT_TRUE(s == 7 || s == 8);

    // A free family with o6: exactly one of queen and princesses singled out.
    Draw({0, 100, 0, 0, 0, 100, 0, 0, 0}, seed);
    EXPECT_EQ(Fate(RosterKing), P(4, 4));
    int singled = 0;
    for (int id : {RosterQueen, RosterFirstPrincess, RosterSecondPrincess}) singled += Rec(id).subState == 5;
    EXPECT_EQ(singled, 1);
    EXPECT_NE(Fate(RosterSecondPrincess), P(5, 5));  // an absent princess is never the one

    // A free king: o4 = 100 makes the first princess captive beside him;
    // a king of sub-state 6 takes the other rule (o5 = 0: captive too).
    Draw({0, 100, 0, 100, 0, 0, 0, 0, 0}, seed);
    EXPECT_EQ(Fate(RosterKing), P(4, 4));
    EXPECT_EQ(Fate(RosterFirstPrincess), P(2, 2));
    Draw({0, 100, 100, 0, 100, 0, 0, 0, 0}, seed);
    EXPECT_EQ(Fate(RosterKing), P(4, 6));
    EXPECT_EQ(Fate(RosterQueen), P(4, 6));
    EXPECT_TRUE(aliasOrOneCaptive());
  }
}

TEST_F(FamilyFates, EveryAdversaryHasARow) {
  for (int t = FirstAdversaryTemplate; t < FirstAdversaryTemplate + AdversaryTemplateCount; ++t)
    EXPECT_NE(FamilyOddsOf(t), nullptr) << t;
  EXPECT_EQ(FamilyOddsOf(213), nullptr);
  EXPECT_EQ(FamilyOddsOf(220)[0], 70);
}

// --- Whole scenarios on the sample set ----------------------------------------------------

int RosterSweepCodes() {
  if (const char* env = std::getenv("ORV_SWEEP_CODES")) return std::atoi(env);
#if defined(__SANITIZE_ADDRESS__)
  return 4;
#else
  return 40;
#endif
}

using gensweep::SetCode;

class SampleRoster : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new TempFolder;
    SampleTarget target = SampleTargetIn(folder_->Path());
    ASSERT_TRUE(WriteSampleTables(target));
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  void SetUp() override {
    ASSERT_EQ(LoadGameTables(), 1);
    std::memset(g_ScenarioSlots[0].heroName, 0, sizeof g_ScenarioSlots[0].heroName);
  }
  void TearDown() override {
    FreeImportedCompanions();
    FreeGameTables();
  }
  // A new scenario starts from a header without story flags.
  void Make(const std::uint8_t (&code)[5], int difficulty) {
    std::memset(g_GameHeader.scenarioFlags, 0, sizeof g_GameHeader.scenarioFlags);
    std::memcpy(g_GameHeader.scenarioCode, code, 5);
    RollScenarioDice();
    ASSERT_EQ(StartNewGame(difficulty), 1);
  }
  void Make(int i, int difficulty) {
    std::memset(g_GameHeader.scenarioFlags, 0, sizeof g_GameHeader.scenarioFlags);
    SetCode(i);
    RollScenarioDice();
    ASSERT_EQ(StartNewGame(difficulty), 1);
  }
  static TempFolder* folder_;
};
TempFolder* SampleRoster::folder_ = nullptr;

int RosterStep() {
  for (int s = 0; s < NewGameStepCount; ++s)
    if (std::strcmp(NewGameStepName(s), "SetupRoster") == 0) return s;
  return -1;
}

// Everything a made roster promises; `where` names the scenario.
void CheckRoster(const std::string& where, bool imports) {
  const ScenarioHeader& s = g_ScenarioHeader;
  auto empty = [](int id) { return Rec(id).state == CharaEmpty && Rec(id).unit.serial == 0; };
  for (int id = 24; id <= 31 && id < CharaCount; ++id) {
    EXPECT_TRUE(empty(id)) << where << " record " << id;
  }
  if (!imports) {
    for (int id = 20; id <= 23; ++id) EXPECT_TRUE(empty(id)) << where << " record " << id;
  }
  if constexpr (RosterHasCompanions) {
    EXPECT_NE(UnitTemplateNumber(Rec(33).unit), UnitTemplateNumber(Rec(32).unit)) << where;
  }
  // Both sexes among the common cast.
  bool male = false, female = false;
  for (int id = RosterFirstCast; id <= RosterLastCast; ++id)
    if (UnitTemplateNumber(Rec(id).unit) == CommonCastTemplate) {
      male = male || UnitSex(Rec(id).unit) == 2;
      female = female || UnitSex(Rec(id).unit) == 3;
    }
  EXPECT_TRUE(male && female) << where;
  // Alias members live in distinct ordinary towns; princesses never in 0-1.
  std::set<int> aliasTowns, captiveDungeons;
  for (int id = RosterKing; id <= RosterSecondQueen; ++id) {
    const CharaRecord& c = Rec(id);
    const std::string at = where + " record " + std::to_string(id);
    if (c.state == CharaAlias && c.subState == CharaAlias) {
      EXPECT_EQ(c.placeKind, CharaPlaceTown) << at;
      ASSERT_LT(c.placeIndex, s.towns.size()) << at;
      EXPECT_EQ(s.towns[c.placeIndex].type, TownTypeTown) << at;
      EXPECT_TRUE(aliasTowns.insert(c.placeIndex).second) << at;
      if (id == RosterFirstPrincess || id == RosterSecondPrincess) {
        EXPECT_GE(c.placeIndex, 2) << at;
      }
    }
    if (c.state == CharaCaptive && c.subState == CharaCaptive && c.placeIndex != 255) {
      if (id == RosterQueen && Rec(RosterKing).state == CharaCaptive) continue;  // shares the king's
      EXPECT_EQ(c.placeKind, CharaPlaceDungeon) << at;
      EXPECT_TRUE(captiveDungeons.insert(c.placeIndex).second) << at;
      ASSERT_LT(c.placeIndex, s.dungeons.size()) << at;
      const FloorRecordImage& h = s.dungeons[c.placeIndex].floors.at(c.floor).head;
      EXPECT_EQ(h.exitState, 1) << at;
      EXPECT_EQ(+c.placeValue1, +h.exitStartX) << at;
      EXPECT_EQ(+c.placeValue2, +h.exitStartY) << at;
      const int t = CellTypeAt(c.placeIndex, c.floor, c.placeValue1, c.placeValue2);
      EXPECT_TRUE(t == CellChestExit || t == CellChest96) << at << " cell type " << t;
    }
  }
  // The fate flags follow the fates.
  auto sub = [](int id) { return Rec(id).subState; };
  EXPECT_EQ(TestScenarioFlag(32), sub(RosterKing) == 1) << where;
  EXPECT_EQ(TestScenarioFlag(33), sub(RosterQueen) == 1) << where;
  EXPECT_EQ(TestScenarioFlag(14), sub(RosterKing) == 2) << where;
  EXPECT_EQ(TestScenarioFlag(15), sub(RosterQueen) == 2) << where;
  EXPECT_EQ(TestScenarioFlag(12), sub(RosterFirstPrincess) == 2 || sub(RosterFirstPrincess) == 3) << where;
  EXPECT_EQ(TestScenarioFlag(13), sub(RosterSecondPrincess) == 2 || sub(RosterSecondPrincess) == 3) << where;
  // The adversary's odds row was used.
  EXPECT_EQ(std::memcmp(LastFamilyOdds(), FamilyOddsOf(UnitTemplateNumber(Rec(RosterAdversary).unit)), 9), 0)
      << where;
  // Ages: princesses younger than the queen, the queen younger than the king.
  EXPECT_LT(Rec(RosterSecondPrincess).unit.age, Rec(RosterFirstPrincess).unit.age) << where;
  EXPECT_GE(Rec(RosterKing).unit.age - Rec(RosterQueen).unit.age, 3) << where;
  EXPECT_EQ(Rec(RosterAdversary).unit.age, 250) << where;
  EXPECT_EQ(Rec(RosterAdversary).unit.ageKnown, 0) << where;
  EXPECT_EQ(LastRosterFallbacks().Total() - LastRosterFallbacks().importedNotTemplate, 0u) << where;
}

TEST_F(SampleRoster, HoldsItsRulesOverManyCodesWithoutAFallback) {
  const int codes = RosterSweepCodes();
  RosterFallbacks total;
  int mostAttempts = 0;
  for (int difficulty = 1; difficulty <= 3; ++difficulty)
    for (int i = 0; i < codes; ++i) {
      Make(i, difficulty);
      const std::string where = "code " + std::to_string(i) + " difficulty " + std::to_string(difficulty);
      CheckRoster(where, false);
      const RosterFallbacks& f = LastRosterFallbacks();
      total.castAttemptsExhausted += f.castAttemptsExhausted;
      total.aliasTownRelaxed += f.aliasTownRelaxed;
      total.captiveDungeonRelaxed += f.captiveDungeonRelaxed;
      total.companionFirstCell += f.companionFirstCell;
      total.castTownsStopped += f.castTownsStopped;
      total.familyOddsMissing += f.familyOddsMissing;
      total.importedNotTemplate += f.importedNotTemplate;
      mostAttempts = std::max(mostAttempts, LastCastAttempts());
      if (HasFailure()) return;
    }
  std::printf("roster sweep: %d codes x 3 difficulties, fallbacks %u (cast %u, alias %u, captive %u, "
              "companion %u, towns %u, odds %u), most cast attempts %d\n",
              codes, total.Total(), total.castAttemptsExhausted, total.aliasTownRelaxed, total.captiveDungeonRelaxed,
              total.companionFirstCell, total.castTownsStopped, total.familyOddsMissing, mostAttempts);
}

// The princesses carry their own faces (30 and 315, the faces the story
// texts and the ending tell them by): shown, or kept behind an alias's face
// until they are found.
TEST_F(SampleRoster, ThePrincessesCarryTheirOwnFaces) {
  const struct {
    int id, face;
  } princesses[] = {{RosterFirstPrincess, 30}, {RosterSecondPrincess, 315}};
  for (int i = 0; i < 12; ++i) {
    Make(i, 1 + i % 3);
    for (const auto& p : princesses) {
      const CharaRecord& r = Rec(p.id);
      const int own = r.subState == 3 ? r.truePortrait : UnitPortrait(r.unit);
      EXPECT_EQ(own, p.face) << "code " << i << ", record " << p.id << ", sub-state " << int{r.subState};
    }
  }
}

TEST_F(SampleRoster, ImportsBecomeCompanionsUpToFour) {
  const std::uint8_t code[5] = {3, 14, 15, 92, 65};
  struct Entry {
    int templ, sex;
    const char* name;
  };
  // Five entries; the third names no template and leaves its record empty.
  const Entry entries[5] = {{7, 3, "リーナ"}, {213, 2, "ガルド"}, {999, 2, "ダレ"}, {25, 2, "ソル"}, {27, 2, "ミオ"}};
  ASSERT_EQ(AllocImportedCompanions(5), 1);
  for (int i = 0; i < 5; ++i) SetImportedCompanion(i, entries[i].templ, entries[i].sex, entries[i].name);
  Make(code, 2);
  EXPECT_EQ(ImportedCompanionCount(), 0);  // read and freed
  for (int i = 0; i < 4; ++i) {
    const CharaRecord& c = Rec(RosterFirstImported + i);
    SCOPED_TRACE(i);
    if (i == 2) {
      EXPECT_EQ(c.state, CharaEmpty);
      EXPECT_EQ(+c.unit.serial, 0);
      continue;
    }
    EXPECT_EQ(UnitTemplateNumber(c.unit), entries[i].templ);
    EXPECT_EQ(UnitSex(c.unit), entries[i].sex);
    EXPECT_STREQ(c.unit.name, entries[i].name);
    EXPECT_EQ(c.castRole, RoleCast);
    EXPECT_EQ(c.placeKind, CharaPlaceTown);
    EXPECT_LT(c.placeIndex, g_ScenarioHeader.townCount);  // a home town was given
  }
  EXPECT_EQ(LastRosterFallbacks().importedNotTemplate, 1u);
  CheckRoster("imports", true);

  // Without imports the same code leaves 20-23 empty and draws less.
  const std::uint64_t withImports = NewGameStepDraws(RosterStep());
  Make(code, 2);
  for (int id = 20; id <= 23; ++id) EXPECT_EQ(Rec(id).state, CharaEmpty);
  EXPECT_LT(NewGameStepDraws(RosterStep()), withImports);
}

// What the new game hands the player, over a sweep of scenarios at every
// difficulty: the hero alone at level 1 with his healing spell (治癒), no
// gold, no belongings and nothing equipped; so the sample hero is of a kind
// that regains 1 HP each battle turn and starts with at least 14 HP, which
// brings him through his first battles one after another against the slow
// kinds met there (and stays below what the deluxe summoning's strong-body
// gift gives).
TEST_F(SampleRoster, TheNewHeroRegainsHealthInBattleAndStartsWithNothingElse) {
  for (int i = 0; i < 6; ++i) {
    const int difficulty = 1 + i % 3;
    Make(i, difficulty);
    SCOPED_TRACE(testing::Message() << "sweep " << i << " difficulty " << difficulty);
    const UnitRecord& hero = Rec(RosterHero).unit;
    EXPECT_EQ(PartyCount(), 1);
    EXPECT_EQ(PartyMember(0), RosterHero);
    EXPECT_EQ(UnitLevel(hero), 1);
    EXPECT_EQ(BattleHpRegen(&hero), 1);
    EXPECT_GE(hero.working[ValMaxHp], 14);
    EXPECT_EQ(hero.working[ValHp], hero.working[ValMaxHp]);
    EXPECT_EQ(hero.slot16[0], 181);  // 治癒
    for (std::int32_t slot : hero.equip) EXPECT_EQ(slot, -1);
    EXPECT_EQ(g_PartyRecord.gold, 0);
    EXPECT_EQ(BeginPartyItems(), 0);
  }
}

TEST_F(SampleRoster, TheHeroTakesTheSlotsName) {
  const std::uint8_t code[5] = {1, 2, 3, 4, 5};
  // Ten two-byte characters are cut to nine (18 bytes).
  std::strcpy(g_ScenarioSlots[0].heroName, "あいうえおかきくけこ");
  Make(code, 1);
  EXPECT_STREQ(Rec(RosterHero).unit.name, "あいうえおかきくけ");
  EXPECT_EQ(Rec(RosterHero).castRole, RoleHero);
  EXPECT_EQ(UnitLevel(Rec(RosterHero).unit), 1);
  EXPECT_EQ(TplByte(Rec(RosterHero).unit, tpl::Personality), 0x96);
  std::memset(g_ScenarioSlots[0].heroName, 0, sizeof g_ScenarioSlots[0].heroName);
  Make(code, 1);
  EXPECT_STRNE(Rec(RosterHero).unit.name, "");  // the default name
}

// Snapshot of the character table and the roster's draws of a few
// scenarios on the sample set. Regenerate with ORV_PRINT_SNAPSHOT=1 after a
// deliberate change of the roster, the generators before it or the sample
// tables.
TEST_F(SampleRoster, SnapshotsOfAFewScenarios) {
  struct Snapshot {
    std::uint8_t code[5];
    int difficulty;
    std::uint64_t hash;
    std::uint64_t draws;
  };
  const Snapshot snapshots[] = {
#if defined(ORV_EDITION_DELUXE)
      {{12, 34, 56, 78, 90}, 2, 0xa3b72903911c179cull, 2252},
      {{0, 0, 0, 0, 0}, 1, 0x0139035986fee831ull, 1318},
      {{99, 99, 99, 99, 99}, 3, 0xbfbd0b05a0d11ea1ull, 3490},
#else
      {{12, 34, 56, 78, 90}, 2, 0x2667f814079a37ddull, 1915},
      {{0, 0, 0, 0, 0}, 1, 0xbfc90b1823dec5f1ull, 1164},
      {{99, 99, 99, 99, 99}, 3, 0xf94b11b34134167cull, 3251},
#endif
  };
  for (const Snapshot& s : snapshots) {
    Make(s.code, s.difficulty);
    std::vector<std::uint8_t> image(CharaTableImageSize);
    WriteCharaTableImage(image.data());
    const std::uint64_t hash = Fnv1a(image.data(), image.size());
    const std::uint64_t draws = NewGameStepDraws(RosterStep());
    Make(s.code, s.difficulty);
    std::vector<std::uint8_t> again(CharaTableImageSize);
    WriteCharaTableImage(again.data());
    EXPECT_EQ(again, image);
    if (std::getenv("ORV_PRINT_SNAPSHOT") != nullptr) {
      std::printf("      {{%d, %d, %d, %d, %d}, %d, 0x%016llxull, %llu},\n", s.code[0], s.code[1], s.code[2], s.code[3],
                  s.code[4], s.difficulty, static_cast<unsigned long long>(hash),
                  static_cast<unsigned long long>(draws));
      continue;
    }
    EXPECT_EQ(hash, s.hash);
    EXPECT_EQ(draws, s.draws);
  }
}

// --- No data at all ---------------------------------------------------------------------

TEST(RosterWithoutData, AllDataFilesMissingStillMakesTheRoster) {
  TempFolder folder;  // an empty game folder: every table zeroed
  ResetGameHeader();
  LoadGameTables();
  InitPartyState();
  const std::uint8_t code[5] = {5, 6, 7, 8, 9};
  std::memcpy(g_GameHeader.scenarioCode, code, 5);
  RollScenarioDice();
  ASSERT_EQ(StartNewGame(2), 1);
  EXPECT_EQ(Rec(RosterHero).castRole, RoleHero);
  EXPECT_EQ(Rec(RosterAdversary).castRole, RoleAdversary);
  for (int id = RosterFirstCast; id <= RosterLastCast; ++id) EXPECT_EQ(Rec(id).castRole, RoleCast) << id;
  // Without a template of either sex no cast pair can be found: the pass
  // keeps its last attempt, counted.
  EXPECT_EQ(LastRosterFallbacks().castAttemptsExhausted, 1u);
  FreeScenario();
  ReleasePartyState();
  FreeGameTables();
}

}  // namespace
