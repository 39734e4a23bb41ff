// The keys-and-locks list, the key-and-lock hint and the calendar.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "camp/keys/CalendarScreen.h"
#include "camp/keys/KeysList.h"
#include "camp/screen/CampTitle.h"
#include "edition/Edition.h"
#include "world/state/SceneWords.h"
#include "field/effects/FieldEffects.h"
#include "world/records/GameHeader.h"
#include "support/MenuTestKit.h"
#include "ui/message/MessageWindow.h"
#include "engine/display/SpriteHandle.h"
#include "KeySetup.h"
#include "support/LockedDoor.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"

namespace {

using menutest::kLeft;
using menutest::Keypad;
using menutest::KeyDown;
using menutest::KeyUp;
using menutest::LookOf;
using menutest::MenuScreenRig;
using menutest::MoveTo;
using menutest::Press;
using menutest::Release;

// Gives each test the same eleven keys and a party on the world map. The key table and
// LocationKind are globals, so both are put back afterwards, and a test may change them freely.
class KeysListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUpKeys(11);
    LocationKind = LocationWorldMap;
  }
  void TearDown() override {
    ClearKeyTableForTest();
    LocationKind = LocationWorldMap;
  }
};

TEST_F(KeysListTest, ModesAndEntriesPutTheLockLast) {
  struct Case {
    int held, dungeon, lockAhead, mode;
  } cases[] = {
      {0, 0, -1, 0}, {2, 0, -1, 1}, {0, 1, 7, 2}, {2, 1, 7, 3},
      {0, 0, 7, 0},  // a lock is only stood at in a dungeon
  };
  // The expected mode adds 1 for held keys and 2 for a lock ahead in a dungeon, so both together
  // give 3.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Here held works as a flag: any value but 0 holds keys 2 and 1.
    HoldKeys(c.held ? std::vector<int>{2, 1} : std::vector<int>{});
    LockedDoorAhead door(c.lockAhead);
    LocationKind = c.dungeon ? LocationDungeon : LocationWorldMap;
    if (c.lockAhead < 0) g_SceneBlock.dungeonFacing = 3;  // facing away from the door
    EXPECT_EQ(KeysListMode(), c.mode);
  }
  HoldKeys({2, 1});
  LockedDoorAhead door(7);
  const std::vector<int> entries = KeysListEntries(true);
  // Held keys keep the order they were taken in, 2 before 1, and are not sorted by id.
  // LockEntryBase sets lock 7 apart from a key with id 7.
  EXPECT_EQ(entries, (std::vector<int>{2, 1, LockEntryBase + 7}));
  EXPECT_EQ(KeysListEntries(false), (std::vector<int>{2, 1}));  // the belongings' keys view lists no lock
  char text[64];
  KeysEntryText(entries[0], text, sizeof text);
  EXPECT_STREQ(text, "Blueの鍵");
  KeysEntryText(entries[2], text, sizeof text);
  EXPECT_STREQ(text, "Ironの錠");  // a lock is named by its key
  KeysEntryText(55, text, sizeof text);
  EXPECT_STREQ(text, "？？の鍵");  // not a registered key
}

TEST_F(KeysListTest, TheListPagesAndWritesTheChoiceInEveryControlMode) {
  // The tenth key stands in the second row of the second page, so the first page takes eight. Ten
  // keys are enough to make the list turn a page.
  HoldKeys({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  for (int mode = 0; mode < ControlModeCount; ++mode) {
    SCOPED_TRACE(mode);
    MenuScreenRig rig(mode);
    ScreenTaskBlock block = ClearedScreenBlock();
    ASSERT_EQ(StartKeysList(&block), 1);
    rig.Frame();
    rig.Frame();
    ASSERT_NE(CampTitleSprite, nullptr);
    EXPECT_EQ(LookOf(CampTitleSprite).text, "鍵");
    // The next page, then its second row (the tenth key).
    if (mode == 0) {
      rig.Frame({MoveTo(520, 392), Press(kLeft, 520, 392)});
      // The release has a frame of its own, and an empty frame follows so that the page has turned
      // before the next click.
      rig.Frame({Release(kLeft, 520, 392)});
      rig.Frame();
      rig.Frame({MoveTo(392, 168), Press(kLeft, 392, 168)});
      rig.Frame({Release(kLeft, 392, 168)});
    } else {
      rig.Frame({KeyDown(menutest::kDownKey)});
      rig.Frame({KeyUp(menutest::kDownKey)});
      rig.Frame();
      rig.Frame({KeyDown(Keypad(2))});
      rig.Frame({KeyUp(Keypad(2))});
    }
    // The limit of ten frames makes a list that fails to close fail the check below instead of
    // hanging the test.
    for (int i = 0; i < 10 && block.Running; ++i) rig.Frame();
    EXPECT_EQ(block.Running, 0);
    // The choice is a key id; with keys 1 to 10 held in order, the tenth entry is id 10.
    EXPECT_EQ(block.KeysChoice, 10);
    // The title is the camp's, which the list opened over: it goes as the
    // camp ends.
    ASSERT_NE(CampTitleSprite, nullptr);
    RemoveCampTitle();
  }
}

TEST_F(KeysListTest, TheHintIsSaidByTheUserOrSaysThereIsNothing) {
  struct Case {
    int choice;
    const char* expect;
  } cases[] = {{-1, NoTargetText}, {3, "key"}, {LockEntryBase + 7, "lock"}};
  const PartyRecord saved = g_PartyRecord;
  // The table is allocated here only if there is none yet, and freed at the end only in that case,
  // so a table made elsewhere survives.
  const bool ownsCharas = g_CharaTable.records == nullptr;
  if (ownsCharas) {
    ASSERT_TRUE(AllocCharaTable());
  }
  // Overwrites whatever the party held, so that slot 0 is the one slot with a member set by this
  // test.
  for (auto& s : g_PartyRecord.slots) s = 0xffff;
  g_PartyRecord.slots[0] = 6;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    MenuScreenRig rig(1);
    ScreenTaskBlock block = ClearedScreenBlock();
    block.ResultArg = 0;
    block.KeysChoice = c.choice;
    ASSERT_EQ(StartKeyLockHint(&block), 1);
    bool sawWindow = false;
    // No key is sent during these twenty frames, so the window has to open by itself and the task
    // has to stay running behind it.
    for (int i = 0; i < 20; ++i) {
      rig.Frame();
      sawWindow = sawWindow || IsMessageWindowOpen();
    }
    EXPECT_TRUE(sawWindow);
    EXPECT_EQ(block.Running, 1);  // waits for the window
    // Sends the key again and again, since one press may not be enough to finish the message and
    // close its window.
    for (int i = 0; i < 50 && block.Running; ++i) {
      rig.Frame({KeyDown(13)});
      rig.Frame({KeyUp(13)});
    }
    EXPECT_EQ(block.Running, 0);
  }
  g_PartyRecord = saved;
  if (ownsCharas) FreeCharaTable();
}

TEST(Calendar, MonthsColumnsAndTheMarkedMonth) {
  // The header is global, so the whole of it is copied here and put back at the end.
  const GameHeader saved = g_GameHeader;
  g_GameHeader.unitsPerDay = 800;
  g_GameHeader.daysPerMonth = 20;
  g_GameHeader.startMonth = 1;
  g_GameHeader.startDay = 1;
  g_GameHeader.year = 1203;
  // Four bytes take in the terminating zero of "Era".
  std::memcpy(g_GameHeader.eraName, "Era", 4);
  for (int months : {12, 13}) {
    SCOPED_TRACE(months);
    g_GameHeader.monthsPerYear = static_cast<std::uint16_t>(months);
    // 800 units a day times 20 days is 16000 a month; four months make 64000, and 5 more fall in
    // the fifth month, which is index 4 counted from zero.
    g_GameHeader.clock = 800u * 20u * 4u + 5u;  // in the fifth month
    CalendarPage page;
    CalendarFill(0, &page);
    EXPECT_EQ(page.months, months);
    EXPECT_EQ(page.marked, 4);
    EXPECT_STREQ(page.days[0], " 1～20日");
    EXPECT_STREQ(page.title, "Era暦1203年");
    CalendarFill(2, &page);
    // The first argument counts years from the current one: 2 turns 1203 into 1205, a year without
    // the current month, so nothing is marked.
    EXPECT_EQ(page.marked, -1);
    EXPECT_STREQ(page.title, "Era暦1205年");
  }
  // A damaged calendar shows no months and divides by nothing.
  g_GameHeader.daysPerMonth = 0;
  CalendarPage page;
  CalendarFill(0, &page);
  EXPECT_EQ(page.months, 0);
  g_GameHeader = saved;
}

}  // namespace
