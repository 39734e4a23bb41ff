// The sample data set's tables: the readers take every file whole, and the
// rows fit every number the game gives a role and every constraint the
// scenario generator places on them (a generator that loops until it finds
// a row must find one).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "SampleData.h"
#include "battle/state/FighterValues.h"
#include "edition/Edition.h"
#include "event/story/FixedEventLines.h"
#include "support/SampleTargetIn.h"
#include "support/TempFolder.h"
#include "ui/SpeechStyle.h"
#include "ui/common/SpeechWords.h"
#include "world/gen/items/DistributeItems.h"
#include "world/records/CharaRecord.h"
#include "world/tables/CharaTable.h"
#include "world/tables/CharaTemplate.h"
#include "world/tables/EncounterTable.h"
#include "world/tables/EventTable.h"
#include "world/tables/ItemTable.h"
#include "world/tables/NamedRow.h"
#include "world/tables/RandomMessage.h"
#include "world/tables/TableRowQueries.h"
#include "world/tables/WeaponTable.h"

namespace {

using tabletest::Named;

class SampleTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new TempFolder;
    SampleTarget target = SampleTargetIn(folder_->Path());
    written_ = WriteSampleTables(target);
    AllocCharaTemplates(&CharaTemplates, CharaTemplateCount);
    AllocWeaponTable(&Weapons, WeaponCount);
    AllocItemTable(&Items, ItemCount);
    AllocEncounterTable(&MainEncounterTable, EncounterRowCount);
    AllocEncounterTable(&SecondEncounterTable, EncounterRowCount);
    AllocRandomMessages(&RandomMessages, RandomMessageCount);
    AllocEvents(EventCount);
    read_ = {ReadCharaTemplates(&CharaTemplates, CharaTemplateCount, 0), ReadWeapons(&Weapons, WeaponCount, 0),
             ReadItems(&Items, ItemCount, 0),
             ReadEncounterTable(EncounterFileMain, &MainEncounterTable, EncounterRowCount, 0),
             HasSecondWorld ? ReadEncounterTable(EncounterFileSecond, &SecondEncounterTable, EncounterRowCount, 0) : 1,
             ReadRandomMessages(&RandomMessages, RandomMessageCount, 0), ReadEvents(&Events, EventCount)};
  }
  static void TearDownTestSuite() {
    FreeCharaTemplates(&CharaTemplates);
    FreeWeaponTable(&Weapons);
    FreeItemTable(&Items);
    FreeEncounterTable(&MainEncounterTable);
    FreeEncounterTable(&SecondEncounterTable);
    FreeRandomMessages(&RandomMessages);
    FreeEvents();
    delete folder_;
    folder_ = nullptr;
  }

  static const CharaTemplate& T(int n) { return *GetCharaTemplate(n); }
  static const WeaponRecord& W(int n) {
    const WeaponRecord* w = nullptr;
    GetWeapon(&w, n);
    return *w;
  }
  static const ItemRecord& I(int n) {
    const ItemRecord* it = nullptr;
    GetItem(&it, n);
    return *it;
  }

  static TempFolder* folder_;
  static bool written_;
  static std::vector<int> read_;
};

TempFolder* SampleTables::folder_ = nullptr;
bool SampleTables::written_ = false;
std::vector<int> SampleTables::read_;

TEST_F(SampleTables, EveryFileIsReadWhole) {
  ASSERT_TRUE(written_);
  EXPECT_EQ(read_, std::vector<int>(read_.size(), 1));
  const std::string dataDir = IsDeluxe ? "Data_p/" : "Data/";
  EXPECT_EQ(folder_->Exists(dataDir + "CharaA.tbl"), HasSecondWorld);
}

TEST_F(SampleTables, TemplateRoles) {
  for (int n = 0; n < CharaTemplateCount; ++n) ASSERT_EQ(int(T(n).TemplateNumber), n);
  // Every template the game makes by number exists.
  const std::vector<int> named = {7,   25,  27,  32,  35,  54,  83,  88,  109, 119, 123, 124, 125, 129, 132, 149, 164,
                                  197, 206, 255, 256, 257, 258, 261, 265, 266, 275, 276, 278, 281, 283, 213, 228,
                                  230, 231, 232, 233, 237, 243, 244, 245, 246, 247, 248, 249, 268, 287, 298, 321,
                                  352, 353, 44,  110, 120, 136, 151, 202, 62,  159, 205, 157, 82,  89,  86,  140,
                                  156, 160, 153, 40,  77,  87,  264, 273, 274, 190, 332, 333,
                                  // the single monsters
                                  34,  72,  107, 142, 144, 185, 250, 251, 252, 253, 254, 259, 260, 262, 263, 267,
                                  269, 270, 271, 277, 279, 280, 282, 284, 286, 289};
  for (int n : named) EXPECT_TRUE(Named(T(n).Name)) << n;
  for (int n = 214; n <= 227; ++n) {
    EXPECT_TRUE(Named(T(n).Name)) << "adversary " << n;
    EXPECT_GE(T(n).Level, 1) << "adversary " << n;
  }
  // The roster's family, hero and companions.
  for (int n : {237, 238, 239, 240, 241, 242, 321}) EXPECT_TRUE(Named(T(n).Name)) << n;
  EXPECT_GE(T(321).Level, 1) << "fixed companion";
  // Transformations and the cast take the level of the one they are made for.
  for (int n : {243, 244, 245, 246, 249, 213}) EXPECT_EQ(T(n).Level, 0) << n;
  // The cast of template 213 must be able to draw both sexes.
  EXPECT_EQ(T(213).Sex, 1);
  EXPECT_TRUE(T(213).RandomNameFlag);
  struct Family {
    int templ, sex;
  };
  for (auto [templ, sex] : {Family{240, 2}, {241, 3}, {238, 3}, {239, 3}, {242, 3}}) {
    EXPECT_EQ(T(templ).Sex, sex) << templ;
    EXPECT_TRUE(T(templ).RandomNameFlag) << templ;  // family names are generated
  }
  // The princesses are of the royal class: the final dialogue lets them
  // accuse the adversary, innkeepers give way to them.
  for (int n : {238, 239}) EXPECT_EQ(T(n).Class, 14) << n;
  EXPECT_EQ(T(228).Speech, 1) << "the young dragon can speak";
  for (int n = 324; n <= 333; ++n) EXPECT_TRUE(Named(T(n).Name)) << "species " << n;

  // Pictures the game gives by rule (a second portrait of a cast member, an
  // alias) are no template's own.
  const std::set<int> givenByRule = {1,   2,   316, 317, 318, 319, 320, 321, 31,  332, 333, 334,
                                     3,   337, 8,   331, 10,  336, 4,   327, 35,  335, 50,  339,
                                     9,   338, 62,  330, 47,  326, 341, 340, 329, 328, 315};
  for (int n = 0; n < CharaTemplateCount; ++n) {
    if (Named(T(n).Name)) {
      EXPECT_FALSE(givenByRule.count(T(n).PortraitId)) << n;
    }
  }

  std::set<int> items;
  for (int n = 0; n < ItemCount; ++n) {
    if (Named(I(n).Name)) items.insert(n);
  }
  for (int n = 0; n < CharaTemplateCount; ++n) {
    const CharaTemplate& t = T(n);
    if (!Named(t.Name)) continue;
    SCOPED_TRACE(n);
    EXPECT_LT(int(t.PortraitId), 368);  // picture kinds
    EXPECT_GE(t.GoldClass, 1);  // gold class: a multiplier
    for (int i = 0; i < 2; ++i) {
      const int pack = t.BattleValues[2 * i] | t.BattleValues[2 * i + 1] << 8;
      EXPECT_TRUE(pack == 0xffff || Named(T(pack).Name)) << "pack " << pack;
    }
    for (int i = 0; i < 3; ++i) {
      const int item = t.StartingItems[i];
      EXPECT_TRUE(item == 0xffff || items.count(item)) << item;
    }
    EXPECT_TRUE(t.HatedType == 0xffff || Named(T(t.HatedType).Name));
  }
}

// Whichever adversary the roster draws says his lines before the last
// battle in words: a unit made from each adversary template speaks, and his
// opening line comes out as its words, not as a mute creature's symbols.
TEST_F(SampleTables, EveryAdversarySpeaksHisLines) {
  for (int n = 214; n <= 227; ++n) {
    SCOPED_TRACE("adversary " + std::to_string(n));
    UnitRecord unit{};
    InitUnitFromTemplate(&unit, n, 0);
    EXPECT_NE(GetSpeechStyle(unit), NoSpeech);
    const std::string line = FinalOpening(n - 214);
    const std::string said = ExpandSpeechFor(unit, line.c_str());
    EXPECT_EQ(said.substr(0, 4), line.substr(0, 4)) << said;
  }
  FreeSpeechText();
}

TEST_F(SampleTables, ItemRoles) {
  for (int n = 0; n < ItemCount; ++n) {
    ASSERT_EQ(int(I(n).RowNumber), n);
    if (Named(I(n).Name)) {
      EXPECT_GE(I(n).Level, 1) << n;
      EXPECT_LE(I(n).Level, 20) << n;
    }
  }
  // Rows the distribution creates by number, with the instance kind it gives
  // them (5 scroll, 6 item): they exist, and none is sold in a store (else a
  // second copy would be stocked).
  struct Role {
    int row, kind;
  };
  std::vector<Role> byNumber = {{387, 5}, {388, 6}, {385, 6}, {384, 6}, {386, 6}, {380, 5}, {382, 5}, {383, 5},
                                {381, 5}, {279, 5}, {293, 6}, {277, 6}, {275, 6}, {276, 6}, {273, 5}, {271, 5},
                                {272, 5}, {274, 5}, {278, 6}, {262, 6}, {254, 5}, {280, 6}, {281, 6}, {282, 6},
                                {283, 6}, {284, 6}};
  for (int n = 390; n <= 398; ++n) byNumber.push_back({n, 6});
  for (int n = 255; n <= 261; ++n) byNumber.push_back({n, 6});
  for (int n = 263; n <= 270; ++n) byNumber.push_back({n, 6});
  for (int n : {290, 291, 292}) byNumber.push_back({n, 6});
  for (int n = 294; n <= 323; ++n) byNumber.push_back({n, 6});
  for (auto [row, kind] : byNumber) {
    SCOPED_TRACE(row);
    EXPECT_TRUE(Named(I(row).Name));
    EXPECT_EQ(I(row).ScrollFlag == 1 ? 5 : 6, kind);
    EXPECT_NE(I(row).Availability, 0);
  }
  for (int row : {228, 233, 248}) EXPECT_TRUE(Named(I(row).Name)) << row;  // fixed treasures (as items)
  for (int row : {219, 222, 223}) EXPECT_EQ(I(row).ScrollFlag, 1) << row;  // exploration scrolls
  for (int row : {285, 286, 287, 220, 221, 49, 180}) EXPECT_TRUE(Named(I(row).Name)) << row;
  // The last scroll range draws until two different rows are placed.
  int rare = 0;
  for (int row = 57; row <= 60; ++row) rare += I(row).Availability == 1 || I(row).Availability == 2;
  EXPECT_GE(rare, 2);
}

TEST_F(SampleTables, WeaponRoles) {
  for (int n = 0; n < WeaponCount; ++n) {
    ASSERT_EQ(int(W(n).RowNumber), n);
    ASSERT_TRUE(Named(W(n).Name)) << n;
    EXPECT_GE(W(n).Level, 1) << n;
    EXPECT_LE(W(n).Level, 20) << n;
    EXPECT_LE(W(n).Class, 22) << n;
  }
  // Rows the game creates by number, with the instance kind they are created
  // as (1 weapon, 2-4 equipment classes 20-22). None is sold in a store.
  struct Role {
    int row, kind;
  };
  std::vector<Role> byNumber = {{452, 1}, {453, 2}, {454, 3}, {464, 4}, {476, 2}, {477, 4}, {478, 2}};
  for (int n = 455; n <= 475; ++n) {
    if (n != 464) byNumber.push_back({n, 1});
  }
  for (auto [row, kind] : byNumber) {
    SCOPED_TRACE(row);
    const int cls = W(row).Class;
    EXPECT_EQ(cls < 20 ? 1 : cls - 18, kind);
    EXPECT_NE(W(row).Availability, 0);
  }
  for (int n = 490; n <= 499; ++n) EXPECT_NE(W(n).Availability, 0) << n;  // second-world treasures

  // The rare-weapon placement draws, per level band, until `count` rows
  // without an instance are taken whenever there are more than `count`
  // candidates. Count as taken before it: every row created by number and
  // the second-world rows, and for the last band the rows the band before
  // may have taken from the levels both share.
  struct Kind {
    int kind, firstClass, lastClass, count;
    std::vector<int> reserved;
  };
  std::vector<int> reserved1 = {452, 455, 456, 457, 458, 459, 460, 461, 462, 463, 465, 466, 467, 468, 469};
  const Kind kinds[] = {{1, 0, 19, 10, reserved1}, {2, 20, 20, 6, {453}}, {3, 21, 21, 5, {454}},
                        {4, 22, 22, 5, {478}}};
  std::set<int> instanced;
  for (auto [row, kind] : byNumber) instanced.insert(row);
  for (int n = 490; n <= 499; ++n) instanced.insert(n);
  for (const Kind& k : kinds) {
    int overlapTakenBefore = 0;
    const std::pair<int, int> bands[] = {{1, 6}, {7, 12}, {13, 20}, {19, 24}};
    for (auto [low, high] : bands) {
      int n = 0, free = 0, overlap = 0;
      for (int row = 0; row < WeaponCount; ++row) {
        const WeaponRecord& w = W(row);
        if (w.Class < k.firstClass || w.Class > k.lastClass) continue;
        if (std::count(k.reserved.begin(), k.reserved.end(), row)) continue;
        if (w.Availability != 1 && w.Availability != 2) continue;
        if (w.Level < low || w.Level > high) continue;
        ++n;
        if (!instanced.count(row)) ++free;
        if (w.Level >= 19 && !instanced.count(row)) ++overlap;
      }
      if (low == 19) free -= overlapTakenBefore;
      if (low == 13) overlapTakenBefore = std::min(k.count, overlap);
      EXPECT_TRUE(n <= k.count || free >= k.count) << "kind " << k.kind << " band " << low << "-" << high;
    }
  }

  // The store stock draws the same way among the ordinary goods of each two
  // levels (kind 4: of all levels), `count` rows per collection.
  const Kind stock[] = {{1, 0, 19, 4, {}}, {2, 20, 20, 2, {}}, {3, 21, 21, 2, {}}, {4, 22, 22, 10, {}}};
  for (const Kind& k : stock) {
    const int step = k.kind == 4 ? 20 : 2;
    for (int low = 1; low <= 20; low += step) {
      int n = 0, free = 0;
      for (int row = 0; row < WeaponCount; ++row) {
        const WeaponRecord& w = W(row);
        if (w.Class < k.firstClass || w.Class > k.lastClass || w.Availability != 0) continue;
        if (w.Level < low || w.Level > low + step - 1) continue;
        ++n;
        free += instanced.count(row) ? 0 : 1;
      }
      EXPECT_TRUE(n <= k.count || free >= k.count) << "stock kind " << k.kind << " levels " << low;
    }
  }
  // The leader weapons of the fourteen adversaries are kind-1 rows.
  for (int t = 214; t <= 227; ++t) {
    const int row = LeaderWeaponRow(t);
    ASSERT_GE(row, 0) << t;
    EXPECT_LE(W(row).Class, 19) << t;
    EXPECT_NE(W(row).Availability, 0) << t;
  }
}

// Everyone the roster can put in the party uses potions (bit 23 of the
// usable kinds) and scrolls (bit 24): without them the belongings screen
// and the battle's item window refuse every item to that member.
TEST_F(SampleTables, MembersMayUseItemsAndScrolls) {
  std::vector<int> members = {7,   25,  27,  32,  35,  54,  83,  88,  109, 119, 123, 124, 125, 129, 132, 149,
                              164, 197, 206, 255, 256, 257, 258, 261, 265, 266, 275, 276, 278, 281, 283, 213,
                              237, 238, 239, 240, 241, 242, 268, 353, 321};
  for (int n = 324; n <= 333; ++n) members.push_back(n);
  for (int n : members) {
    const std::uint32_t kinds = T(n).WeaponCategories;
    EXPECT_TRUE(kinds >> 23 & 1) << "items, template " << n;
    EXPECT_TRUE(kinds >> 24 & 1) << "scrolls, template " << n;
  }
}

TEST_F(SampleTables, EncounterRowsNameExistingMonsters) {
  std::set<int> story = {213, 287, 321, 352, 353};
  for (int n = 214; n <= 227; ++n) story.insert(n);
  for (int n = 230; n <= 233; ++n) story.insert(n);
  for (int n = 237; n <= 249; ++n) story.insert(n);
  for (int n = 324; n <= 333; ++n) story.insert(n);
  std::vector<const EncounterTableRef*> tables = {&MainEncounterTable};
  if (HasSecondWorld) tables.push_back(&SecondEncounterTable);
  for (const EncounterTableRef* table : tables) {
    for (int row = 0; row < EncounterRowCount; ++row) {
      const EncounterRow& r = *GetEncounterRow(table, row);
      bool dayMonster = false;
      for (int c = 0; c < 5; ++c) {
        const int templ = r.Columns[c].Template;
        const int kind = r.Columns[c].Kind;
        ASSERT_LT(templ, CharaTemplateCount) << row;
        EXPECT_TRUE(Named(T(templ).Name)) << row << "/" << c;
        EXPECT_TRUE(kind >= 1 && kind <= 3) << row << "/" << c;
        // Story characters are never met as wandering monsters.
        EXPECT_FALSE(story.count(templ)) << row << "/" << c;
        if (c < 3 && kind == 1) dayMonster = true;
      }
      EXPECT_TRUE(dayMonster) << "row " << row << " has no monster by day at difficulty 1";
    }
  }
  // The single monsters wander the main world, each met until it leaves play.
  const int single[] = {34,  40,  44,  72,  77,  87,  107, 142, 144, 151, 153, 156, 160, 185, 190, 228, 250, 251, 252,
                        253, 254, 259, 260, 262, 263, 264, 267, 269, 270, 271, 273, 274, 277, 279, 280, 282, 284, 286,
                        289};
  std::set<int> metOnce;
  for (int row = 0; row < EncounterRowCount; ++row) {
    for (const EncounterColumn& col : GetEncounterRow(&MainEncounterTable, row)->Columns) {
      if (col.Kind == 3) metOnce.insert(col.Template);
    }
  }
  for (int n : single) EXPECT_TRUE(metOnce.count(n)) << n;
  EXPECT_EQ(metOnce.size(), std::size(single));
}

// A kind marked for the hardest difficulty alone (the giant centipede, whose
// pack waits for a new hero in the swamps and the dungeons) stands only in
// the last column, which only difficulty 3 reads, of its groups' rows within
// one level of its own (2): never where an easier game meets it.
TEST_F(SampleTables, TheHardestDifficultysKindStandsOnlyInTheLastColumn) {
  int centipede = -1;
  for (int n = 0; n < CharaTemplateCount; ++n)
    if (std::strncmp(T(n).Name, "大百足", sizeof T(n).Name) == 0) centipede = n;
  ASSERT_GE(centipede, 0);
  std::set<std::pair<int, int>> rows;  // encounter group, level
  std::vector<const EncounterTableRef*> tables = {&MainEncounterTable};
  if (HasSecondWorld) tables.push_back(&SecondEncounterTable);
  for (const EncounterTableRef* table : tables)
    for (int row = 0; row < EncounterRowCount; ++row)
      for (int c = 0; c < 5; ++c) {
        if (GetEncounterRow(table, row)->Columns[c].Template != centipede) continue;
        EXPECT_EQ(c, 4) << "row " << row;
        EXPECT_EQ(table, &MainEncounterTable) << "row " << row;
        rows.insert({row / EncounterLevelCount, row % EncounterLevelCount + 1});
      }
  EXPECT_EQ(rows, (std::set<std::pair<int, int>>{{2, 1}, {2, 2}, {2, 3}, {8, 1}, {8, 2}, {8, 3}}));
}

// The kinds a new hero meets in his first battles (the rows of levels 1-3 of
// every group, each column any difficulty reads) stand and fight, and each
// that falls pays experience and gold: a kind that always withdraws would
// make a battle of its kind alone end with nothing won.
TEST_F(SampleTables, EveryKindOfTheFirstBattlesStaysToFallAndPays) {
  constexpr int FirstBattleLevels = 3;
  std::set<int> kinds;
  for (int group = 0; group < EncounterGroupCount; ++group)
    for (int level = 1; level <= FirstBattleLevels; ++level)
      for (const EncounterColumn& col : GetEncounterRow(&MainEncounterTable, EncounterRowIndex(group, level))->Columns)
        kinds.insert(col.Template);
  ASSERT_FALSE(kinds.empty());
  for (const int n : kinds) {
    const CharaTemplate& t = T(n);
    SCOPED_TRACE("template " + std::to_string(n));
    const int flagWord = t.AbilityBits | t.Reserved32 << 8;
    EXPECT_EQ(flagWord & FlagAlwaysWithdraws, 0);
    EXPECT_GT(t.ExpClass, 0);
    EXPECT_GT(t.GoldClass, 0);
  }
}

// A key that lies loose on a dungeon floor comes to the party only after a
// battle in which a kind with the special flag fell. So every row of the
// groups a dungeon meets (its own, and group 0 one time in ten), in every
// world's table, holds such a kind met by day among the columns each
// difficulty reads; and it is one that stays to fall (a kind that always
// withdraws, or turns into another, would take the mark away with it).
TEST_F(SampleTables, EveryEncounterLevelOfADungeonMeetsAKindThatGivesKeys) {
  std::vector<const EncounterTableRef*> tables = {&MainEncounterTable};
  if (HasSecondWorld) tables.push_back(&SecondEncounterTable);
  for (const EncounterTableRef* table : tables)
    for (int group : {EncounterGroupDungeon, EncounterGroupAnywhere})
      for (int level = 1; level <= EncounterLevelCount; ++level)
        for (int difficulty = 1; difficulty <= 3; ++difficulty) {
          const EncounterRow& row = *GetEncounterRow(table, EncounterRowIndex(group, level));
          bool met = false;
          for (int c = 0; c < EncounterColumnsRead(difficulty); ++c) {
            const CharaTemplate& t = T(row.Columns[c].Template);
            const int flagWord = t.AbilityBits | t.Reserved32 << 8;
            met |= row.Columns[c].Kind == 1 && t.SpecialFlag == 1 && (flagWord & FlagAlwaysWithdraws) == 0 &&
                   t.AbilityByte != TransformAbility;
          }
          EXPECT_TRUE(met) << (table == &MainEncounterTable ? "main" : "second") << " world, group " << group
                           << ", level " << level << ", difficulty " << difficulty;
        }
}

// The monsters met on the map (and the packs that come with them) reach
// every path of the battle's rules: groups with and without companions,
// each template flag bit (a summoner's next kind exists), every ability
// byte, on-hit property, resistance and weakness code, hated kinds that are
// met, the trait bits the choices read, the special and bonus flags. The
// carrier of the captured story item is met with its bonus flag; the party
// types the battle names exist.
TEST_F(SampleTables, MetMonstersReachEveryBattlePath) {
  std::set<int> met;
  std::vector<const EncounterTableRef*> tables = {&MainEncounterTable};
  if (HasSecondWorld) tables.push_back(&SecondEncounterTable);
  for (const EncounterTableRef* table : tables)
    for (int row = 0; row < EncounterRowCount; ++row)
      for (const EncounterColumn& col : GetEncounterRow(table, row)->Columns) met.insert(col.Template);
  const auto pack = [](const CharaTemplate& t, int i) { return t.BattleValues[2 * i] | t.BattleValues[2 * i + 1] << 8; };
  for (std::size_t before = 0; before != met.size();) {
    before = met.size();
    for (int n : std::set<int>(met))
      for (int i = 0; i < 2; ++i)
        if (pack(T(n), i) != 0xffff) met.insert(pack(T(n), i));
  }
  bool withPack = false, withoutPack = false, hatedMet = false, special = false, bonus = false;
  std::set<int> flags, abilities, onHit, codes, traits46, traits47;
  for (int n : met) {
    const CharaTemplate& t = T(n);
    SCOPED_TRACE(n);
    (pack(t, 0) != 0xffff || pack(t, 1) != 0xffff ? withPack : withoutPack) = true;
    const int flagWord = t.AbilityBits | t.Reserved32 << 8;
    for (int bit = 1; bit <= 256; bit <<= 1)
      if (flagWord & bit) flags.insert(bit);
    if (flagWord & 256) {
      ASSERT_LT(n + 1, CharaTemplateCount);
      EXPECT_TRUE(Named(T(n + 1).Name)) << "a summoner's next kind";
    }
    abilities.insert(t.AbilityByte);
    onHit.insert(t.OnHitProperty);
    codes.insert(t.Affinity1);
    codes.insert(t.Affinity2);
    hatedMet |= t.HatedType != 0xffff && met.count(t.HatedType) != 0;
    for (int bit = 1; bit <= 0x80; bit <<= 1) {
      if (t.Personality & bit) traits46.insert(bit);
      if (t.Personality2 & bit) traits47.insert(bit);
    }
    special |= t.SpecialFlag == 1;
    bonus |= t.BonusFlag == 1;
  }
  EXPECT_TRUE(withPack);
  EXPECT_TRUE(withoutPack);
  for (int bit = 1; bit <= 256; bit <<= 1) EXPECT_TRUE(flags.count(bit)) << "flag " << bit;
  for (int a = 1; a <= 7; ++a) EXPECT_TRUE(abilities.count(a)) << "ability " << a;
  for (int h = 1; h <= 3; ++h) EXPECT_TRUE(onHit.count(h)) << "on-hit " << h;
  for (int c = 1; c <= 12; ++c) EXPECT_TRUE(codes.count(c)) << "resistance or weakness code " << c;
  for (int bit : {2, 8, 16, 0x20, 0x40}) EXPECT_TRUE(traits46.count(bit)) << "trait byte 46 bit " << bit;
  for (int bit : {1, 2, 4, 8}) EXPECT_TRUE(traits47.count(bit)) << "trait byte 47 bit " << bit;
  EXPECT_TRUE(hatedMet);
  EXPECT_TRUE(special);
  EXPECT_TRUE(bonus);
  // The captured item's carrier and the party types with rules of their own.
  EXPECT_TRUE(met.count(44));
  EXPECT_EQ(T(44).BonusFlag, 1);
  EXPECT_TRUE(Named(I(262).Name));
  EXPECT_TRUE(met.count(190));
  for (int n : {190, 245, 246, 249, 332}) EXPECT_TRUE(Named(T(n).Name)) << n;
}

TEST_F(SampleTables, EventsAndTheirMessages) {
  for (int n = 0; n < EventCount; ++n) {
    const EventRecord& e = *GetEvent(n);
    SCOPED_TRACE(n);
    // A designed quest has pages and every page its first script; any other
    // event has a start condition that never holds.
    if (e.Head.PageCount == 0) {
      EXPECT_GT(e.Head.StartConditionKind, 11);
    } else {
      EXPECT_LE(e.Head.StartConditionKind, 11);
      for (int p = 0; p < e.Head.PageCount; ++p) EXPECT_NE(e.Pages[p].FirstScript, nullptr) << p;
    }
    const RandomMessage* m = GetRandomMessage(e.Head.HintMessage);
    ASSERT_NE(m, nullptr);
    for (int text : {0, 1, 2, 3, 4, 5, 6, 7, 9}) EXPECT_GT(std::strlen(m->Texts[text]), 0u) << text;
  }
}

// The camp's use, belongings and equipment screens reach every path with
// the sample rows: each use category outside battle, recovery by each target
// byte, an HP-paid spell, discardable rows, the story items the camp
// hands over, weapons of every class, and characters who speak and who do not.
TEST_F(SampleTables, CampPathsHaveRows) {
  const auto onField = [](const ItemRecord& r) {
    return r.PlaceOfUse == 0 || r.PlaceOfUse == 1 || r.PlaceOfUse == 3 || r.PlaceOfUse == 5;
  };
  std::set<int> categories;
  std::set<int> recoveryTargets;
  bool hpCost = false, discardable = false;
  for (int n = 0; n < ItemCount; ++n) {
    const ItemRecord& r = I(n);
    if (!Named(r.Name)) continue;
    const int c = ItemCategoryCodeOfRow(n);
    if (onField(r)) categories.insert(c);
    const int high = c & 0xf0;
    if (onField(r) && (high == 0x00 || high == 0x10 || high == 0x20 || high == 0xe0)) recoveryTargets.insert(r.TargetClass);
    hpCost = hpCost || (r.CostKind == 2 && r.CostAmount > 0 && onField(r));
    discardable = discardable || r.ListFlag == 0;
  }
  for (int c : {0x00, 0x10, 0x20, 0xe0, 0x82, 0x57}) EXPECT_TRUE(categories.count(c)) << std::hex << c;
  for (int c = 0xf4; c <= 0xfe; ++c) EXPECT_TRUE(categories.count(c)) << std::hex << c;
  for (int t : {1, 2, 3, 6}) EXPECT_TRUE(recoveryTargets.count(t)) << "recovery target " << t;
  EXPECT_TRUE(hpCost);
  EXPECT_TRUE(discardable);
  for (int n : {220, 250, 255, 261, 273, 275, 276, 277, 278}) EXPECT_TRUE(Named(I(n).Name)) << n;
  std::set<int> classes;
  for (int n = 0; n < WeaponCount; ++n) classes.insert(W(n).Class);
  for (int c = 4; c <= 22; ++c) EXPECT_TRUE(classes.count(c)) << "weapon class " << c;
  EXPECT_TRUE(Named(T(245).Name));
  bool speaks = false, silent = false;
  for (int n = 0; n < CharaTemplateCount; ++n) {
    if (!Named(T(n).Name)) continue;
    speaks = speaks || T(n).Speech == 1;
    silent = silent || T(n).Speech != 1;
  }
  EXPECT_TRUE(speaks);
  EXPECT_TRUE(silent);
}

// The battle's order menus and remarks reach every path with the sample
// rows: a companion whose spells aim at a foe, at a member and drain a foe
// for the caster; the ward and the teleport as scrolls; an item a member
// uses on another in battle; companions who speak with each trait bit the
// remarks test (proud, shy, keen on magic; loyal).
TEST_F(SampleTables, BattleOrderPathsHaveRows) {
  bool orders = false;
  std::set<int> firstBits, secondBits;
  for (int n = 0; n < CharaTemplateCount; ++n) {
    const CharaTemplate& t = T(n);
    if (!Named(t.Name) || t.Speech != 1) continue;
    std::set<int> targets;
    bool drain = false;
    for (const std::uint16_t row : t.StartingItems) {
      if (row >= ItemCount) continue;
      targets.insert(I(row).TargetClass);
      drain = drain || (I(row).TargetClass == 1 && I(row).TargetValue == 4);
    }
    orders = orders || (drain && targets.count(2) && targets.count(4));
    for (int bit : {0x02, 0x08, 0x10})
      if (t.Personality & bit) firstBits.insert(bit);
    if (t.Personality2 & 0x01) secondBits.insert(0x01);
  }
  EXPECT_TRUE(orders);
  EXPECT_EQ(firstBits, (std::set<int>{0x02, 0x08, 0x10}));
  EXPECT_EQ(secondBits, (std::set<int>{0x01}));
  struct Scroll {
    int row, code;
  } const scrolls[] = {{180, 0xD2}, {55, 0xF2}};
  for (const Scroll& s : scrolls) {
    EXPECT_EQ(I(s.row).ScrollFlag, 1) << s.row;
    EXPECT_EQ(ItemCategoryCodeOfRow(s.row), s.code) << s.row;
  }
  bool item = false;
  for (int n = 0; n < ItemCount; ++n) {
    const ItemRecord& r = I(n);
    item = item || (Named(r.Name) && r.ScrollFlag == 0 && (r.PlaceOfUse == 0 || r.PlaceOfUse == 2) && r.TargetClass == 2);
  }
  EXPECT_TRUE(item);
}

}  // namespace
