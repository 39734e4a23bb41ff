// The tactics screen: the formation rules, moving a member on the grid by
// keys and by clicks, stances and guard targets, and the party order.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/CampScreenFixture.h"
#include "support/ScreenDriver.h"
#include "camp/screen/CampWords.h"
#include "camp/tactics/Formation.h"
#include "camp/tactics/TacticsScreen.h"
#include "edition/Edition.h"
#include "ui/common/GridTables.h"

namespace {

using namespace menutest;

class TacticsTest : public CampScreenFixture {
 protected:
  static TacticsBlock& Block(int slot) { return *GetPartyMemberBlock(slot); }
  static void Place(int slot, int column, int row) {
    Block(slot).column = column;
    Block(slot).row = row;
  }
  static void Key(ScreenDriver& d, int digit) {
    d.rig().Frame({KeyDown(Keypad(digit))});
    d.rig().Frame({KeyUp(Keypad(digit))});
    d.Frames(2);
  }
  // A click on the formation place (column, row) of the grid.
  static void ClickPlace(ScreenDriver& d, int column, int row) {
    int x = 0, y = 0;
    GetCellMarkerPos(FormationCell(column, row), &x, &y);
    x += 14;
    y -= FormationLift;
    d.rig().Frame({MoveTo(x, y)});
    d.rig().Frame({Press(kLeft, x, y)});
    d.rig().Frame({Release(kLeft, x, y)});
    d.Frames(2);
  }
  void StartScreen(ScreenDriver& d) {
    block_ = ClearedScreenBlock();
    ASSERT_EQ(StartTacticsScreen(&block_), 1);
    d.Frames(2);
  }
  void Leave(ScreenDriver& d) {
    for (int i = 0; i < 4 && block_.Running; ++i) Key(d, 9);
    d.RunWhile(block_, 100);
    EXPECT_EQ(block_.Running, 0);
  }
  ScreenTaskBlock block_{};
};

TEST_F(TacticsTest, ValidateFormationSeparatesMembersAndNeverMovesTheHero) {
  AddMember(2, 7, "Kai");
  struct Case {
    const char* what;
    int start[3][2];
    int expected[3][2];
  } cases[] = {
      {"a shared cell: left first", {{3, 3}, {3, 3}, {5, 5}}, {{3, 3}, {2, 3}, {5, 5}}},
      {"column 0: the left neighbour is outside", {{0, 5}, {0, 5}, {5, 5}}, {{0, 5}, {1, 5}, {5, 5}}},
      {"the corner, three at once", {{0, 0}, {0, 0}, {0, 0}}, {{0, 0}, {0, 1}, {1, 0}}},
      {"not set counts as (3, 3)", {{0xffff, 0xffff}, {3, 3}, {0xffff, 0xffff}}, {{3, 3}, {4, 3}, {2, 3}}},
      {"places outside the area are set again", {{9, 2}, {-1, 4}, {7, 7}}, {{3, 3}, {2, 3}, {7, 7}}},
      {"the bottom right corner", {{7, 7}, {6, 7}, {7, 7}}, {{7, 7}, {6, 7}, {7, 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int s = 0; s < 3; ++s) Place(s, c.start[s][0], c.start[s][1]);
    ValidateFormation();
    for (int s = 0; s < 3; ++s) {
      EXPECT_EQ(Block(s).column, c.expected[s][0]) << s;
      EXPECT_EQ(Block(s).row, c.expected[s][1]) << s;
    }
  }
  // With every candidate taken the place stays.
  int columns[5] = {3, 2, 4, 3, 3}, rows[5] = {3, 3, 3, 2, 4};
  int column = 3, row = 3;
  FindFreeFormationCell(0, columns, rows, 5, &column, &row);
  EXPECT_EQ(column, 2);
  EXPECT_EQ(row, 2);  // the first diagonal is free
  // A corner with its three neighbours taken: two cells away.
  AddMember(3, 8, "Lou");
  AddMember(4, 9, "Ren");
  const int corner[5][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 0}};
  for (int s = 0; s < 5; ++s) Place(s, corner[s][0], corner[s][1]);
  ValidateFormation();
  EXPECT_EQ(Block(4).column, 2);
  EXPECT_EQ(Block(4).row, 0);
}

// The standard formation screen has no conversation (3) and no information
// check (4): their keys leave the menu as it is.
TEST_F(TacticsTest, TheStandardMenuHasNoConversationAndNoInformation) {
  if (IsDeluxe) GTEST_SKIP() << "the deluxe tactics screen has both";
  AddMember(2, 7, "Kai");
  AddMember(3, 8, "Lou");
  AddMember(4, 9, "Ren");
  ScreenDriver d(1);
  StartScreen(d);
  for (const int digit : {3, 4}) {
    Key(d, digit);
    EXPECT_EQ(SubScreenState, 0) << digit;
    EXPECT_EQ(block_.Running, 1) << digit;
  }
  Key(d, 2);  // the party order still answers
  EXPECT_EQ(SubScreenState, 2);
  Leave(d);
}

TEST_F(TacticsTest, KeysMoveAMemberUpToTheEdgesAndAnOccupiedCellCannotBeChosen) {
  Place(0, 0, 7);
  Place(1, 1, 6);
  ScreenDriver d(1);
  StartScreen(d);
  Key(d, 1);  // 戦闘隊形
  Key(d, 2);  // Mia
  Key(d, 0);  // 隊形変更
  for (int i = 0; i < 3; ++i) Key(d, 4);  // stops at column 0
  Key(d, 2);  // row 7: onto the hero's cell
  Key(d, 0);  // refused: 決定 is withdrawn there
  EXPECT_EQ(SubScreenInnerState, 2);
  Key(d, 2);  // the bottom edge holds
  Key(d, 8);
  Key(d, 8);  // row 5
  Key(d, 0);
  d.Frames(120);  // the walk
  EXPECT_EQ(Block(1).column, 0);
  EXPECT_EQ(Block(1).row, 5);
  EXPECT_EQ(SubScreenInnerState, 0);
  // A move cancelled leaves the place.
  Key(d, 2);
  Key(d, 0);
  Key(d, 6);
  Key(d, 9);
  EXPECT_EQ(Block(1).column, 0);
  Leave(d);
}

TEST_F(TacticsTest, ClicksMoveAMemberInTheMouseModes) {
  for (int mode : {2, 0}) {
    if (mode >= ControlModeCount) continue;
    SCOPED_TRACE(mode);
    Place(0, 3, 3);
    Place(1, 5, 5);
    ScreenDriver d(mode);
    StartScreen(d);
    const auto pick = [&](int digit, int x, int y) { d.Pick(digit, x, y); };
    if (mode == 0) {
      pick(1, 450, 122);
      ClickPlace(d, 5, 5);  // Mia's figure chooses her
      pick(0, 824, 122);    // 隊形変更
    } else {
      Key(d, 1);
      Key(d, 2);
      Key(d, 0);
    }
    ClickPlace(d, 3, 3);  // the hero's cell is ignored
    EXPECT_EQ(SubScreenInnerState, 2);
    ClickPlace(d, 6, 2);
    d.Frames(150);
    EXPECT_EQ(Block(1).column, 6);
    EXPECT_EQ(Block(1).row, 2);
    EXPECT_EQ(Block(0).column, 3);
    KillAllTasks();
  }
}

TEST_F(TacticsTest, StancesAndGuardTargets) {
  Block(1).stance = StanceCaution;
  Block(1).protectedChara = FormationUnset;
  ScreenDriver d(1);
  StartScreen(d);
  Key(d, 1);
  Key(d, 2);
  Key(d, 1);  // 攻撃, marked
  Key(d, 9);  // leaving the menu stores it
  EXPECT_EQ(Block(1).stance, StanceAttack);
  EXPECT_EQ(Block(1).protectedChara, kCompanion);  // set to the member itself
  Key(d, 2);
  Key(d, 4);  // 防衛: whom?
  Key(d, 9);  // cancelled: the stance stays
  EXPECT_EQ(Block(1).stance, StanceAttack);
  Key(d, 2);
  Key(d, 4);
  Key(d, 1);  // the hero
  EXPECT_EQ(Block(1).stance, StanceGuard);
  EXPECT_EQ(Block(1).protectedChara, kHero);
  Leave(d);
}

TEST_F(TacticsTest, TheMenuAndThePartyOrder) {
  char keys[16];
  std::strcpy(keys, TacticsMenuTable().Keys());
  EXPECT_STREQ(keys, IsDeluxe ? "139" : "19");  // two members: no party order
  g_PartyRecord.slots[1] = 0xffff;
  std::strcpy(keys, TacticsMenuTable().Keys());
  EXPECT_STREQ(keys, "19");  // alone: nobody to talk to
  AddMember(1, kCompanion, "Mia");
  AddMember(2, 7, "Kai");
  AddMember(3, 8, "Lou");
  AddMember(4, 9, "Ren");
  std::strcpy(keys, TacticsMenuTable().Keys());
  EXPECT_STREQ(keys, IsDeluxe ? "1239" : "129");
  struct Case {
    std::vector<int> picks;
    std::vector<int> order;
  } cases[] = {
      {{5, 3, 2, 4}, {kHero, 9, 7, kCompanion, 8}},
      {{5, 3, 9}, {kHero, kCompanion, 7, 8, 9}},  // "9" mid-way changes nothing
  };
  for (const Case& c : cases) {
    for (int s = 1; s <= 4; ++s) g_PartyRecord.slots[s] = s == 1 ? kCompanion : 5 + s;
    ScreenDriver d(1);
    StartScreen(d);
    Key(d, 2);
    for (int m : c.picks) Key(d, m);
    EXPECT_EQ(SubScreenState, 0);
    for (int s = 0; s < 5; ++s) EXPECT_EQ(PartyMember(s), c.order[static_cast<std::size_t>(s)]) << s;
    Leave(d);
  }
}

}  // namespace
