// The three character lists of a running quest and the places that ask
// them: list A keeps the temple and the magic house off the character's
// status, list B keeps the character out of the item lists' member choice,
// list C holds the character (the dismissal refuses him). A character in
// one list is left alone by the places of the others.

#include <gtest/gtest.h>

#include <cstring>

#include "support/CampScreenFixture.h"
#include "support/QuestRoleSeam.h"
#include "town/magichouse/MagicHouseRules.h"
#include "town/temple/TempleRules.h"
#include "ui/common/KeyString.h"
#include "world/lists/ItemLists.h"
#include "world/state/Party.h"

namespace {

constexpr std::uint16_t kCursed = 128;
constexpr std::uint16_t kPoisoned = 2;
constexpr int kHerb = 224;

class QuestRoleListsTest : public CampScreenFixture {
 protected:
  void SetUp() override {
    CampScreenFixture::SetUp();
    quest_role_seam::Clear();
  }
  void TearDown() override {
    quest_role_seam::Clear();
    CampScreenFixture::TearDown();
  }
};

TEST_F(QuestRoleListsTest, EachListIsAskedByItsOwnPlaces) {
  enum class List { None, A, B, C };
  const struct {
    List list;
    bool statusKept;   // the temple's curse lifting and the magic house's cure pass him by
    bool leftOut;      // the item lists' member choice strikes him
    bool held;         // the quest holds him (the dismissal refuses him)
  } cases[] = {
      {List::None, false, false, false},
      {List::A, true, false, false},
      {List::B, false, true, false},
      {List::C, false, false, true},
  };
  Items.Rows[kHerb].UseVerb = 3;
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.list));
    quest_role_seam::Clear();
    if (c.list == List::A) quest_role_seam::ListA(kCompanion);
    if (c.list == List::B) quest_role_seam::ListB(kCompanion);
    if (c.list == List::C) quest_role_seam::Hold(kCompanion);
    EXPECT_EQ(IsCharaInEventListA(kCompanion), c.list == List::A ? 1 : 0);
    EXPECT_EQ(IsValueHeldByEvent(kCompanion), c.list == List::B ? 1 : 0);
    EXPECT_EQ(IsCharaHeldByEvent(kCompanion), c.held ? 1 : 0);

    // The temple lifts every curse but that of a character in list A.
    Unit(kCompanion).status = kCursed;
    TempleBlessing(0, 1);
    EXPECT_EQ(Unit(kCompanion).status, c.statusKept ? kCursed : 0);

    // The magic house cures likewise, and takes its fee either way.
    Unit(kCompanion).status = kPoisoned;
    g_PartyRecord.gold = 100;
    ApplyTreatment(1, TreatPoison, 2, 0);
    EXPECT_EQ(Unit(kCompanion).status, c.statusKept ? kPoisoned : 0);
    EXPECT_EQ(g_PartyRecord.gold, 98);
    Unit(kCompanion).status = 0;

    // Who may equip or take an item: a character in list B is struck.
    const char* left = c.leftOut ? "1" : "12";
    char keys[KeyStringCapacity] = "12";
    StrikeMembersByEvent(keys, kHerb, 3);
    EXPECT_STREQ(keys, left);
    std::strcpy(keys, "12");
    StrikeMembersWhoCannotTake(keys, kHerb);
    EXPECT_STREQ(keys, left);
  }
}

}  // namespace
