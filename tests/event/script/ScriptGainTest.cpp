// Gains and losses, status changes, relations and letters.

#include <climits>
#include <cstring>
#include <set>
#include <vector>

#include "ScriptTestFixture.h"
#include "battle/field/BattleGrid.h"
#include "event/runtime/ScenePages.h"
#include "event/script/ScriptValues.h"
#include "world/common/GameRandom.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemRegistry.h"
#include "world/letters/Letters.h"
#include "world/lists/ItemLists.h"
#include "world/state/Unit.h"
#include "ui/SpeechStyle.h"
#include "ui/common/SpeechWords.h"
#include "event/common/script/ScriptParser.h"

namespace {

using ScriptGainTest = ScriptTest;

constexpr int UniqueWeapon = 470;
constexpr int PlainWeapon = 20;

int CountBelongingsOf(bool weaponTable, int number) {
  int n = 0;
  const int count = BeginPartyItems();
  for (int i = 0; i < count; ++i) {
    const std::int32_t serial = NextPartyItem(i);
    const int kind = ItemSlotKind(serial);
    if ((weaponTable ? IsEquipmentKind(kind) : IsItemDatKind(kind)) && ItemTableNumber(serial) == number) ++n;
  }
  return n;
}

TEST_F(ScriptGainTest, UniqueItemsAreLentOnceAndTakenBackPlainOnesAreNew) {
  SetParty({0});
  ASSERT_NE(InstanceKindOf(UniqueWeapon, 1), ItemKindNone);
  SetPage(1, InnScene, "\\gt(0,470)\r\n\\gt(0,470)\r\n\\gt(0,20)\r\n\\gt(0,20)\r\n\\ev(2)");
  SetPage(2, InnScene, "\\lo(0,470)\r\n\\ev(3)");
  SetPage(3, InnScene, "\\fn");
  BeginQuest();
  EXPECT_EQ(RunScript(), 2);
  EXPECT_EQ(CountBelongingsOf(true, UniqueWeapon), 1);
  EXPECT_EQ(CountBelongingsOf(true, PlainWeapon), 2);
  const EventLentItem* lent = SlotAt(Slot).EventItemList;
  EXPECT_EQ(lent[0].Number, UniqueWeapon);
  EXPECT_EQ(lent[0].WeaponTable, 1);

  // \lo takes it back and closes the list's gap.
  SetCurrentPage(Slot, 2);
  EXPECT_EQ(RunScript(), 3);
  EXPECT_EQ(CountBelongingsOf(true, UniqueWeapon), 0);
  EXPECT_EQ(lent[0].Number, UniqueWeapon);  // the second gain's entry moved down
  EXPECT_EQ(lent[1].Number, EventItemListEnd);

  // A quest given up takes back what it lent.
  StartEventSlotTasks();
  ASSERT_TRUE(RunCommand(EventCommandFinish));
  EXPECT_EQ(CountBelongingsOf(true, UniqueWeapon), 0);
  EXPECT_EQ(CountBelongingsOf(true, PlainWeapon), 2);
}

// Taking an item back: a unique item's instance is deleted, wherever the
// party held it; an ordinary one only leaves the party.
TEST_F(ScriptGainTest, TakingBackDeletesAUniqueItemsInstanceOnly) {
  struct Case {
    int number;
    bool carried;  // in the member's carried slot 32, else in the belongings
    bool deleted;
  };
  for (const Case c : {Case{UniqueWeapon, false, true}, Case{UniqueWeapon, true, true}, Case{PlainWeapon, false, false},
                       Case{PlainWeapon, true, false}}) {
    SetParty({0, 6});
    const std::int32_t serial = NewInstanceOf(InstanceKindOf(c.number, 1), c.number);
    ASSERT_GE(serial, 0);
    if (c.carried) SetCharaSlot(6, 32, serial);
    else AddPartyItem(serial);
    EXPECT_EQ(TakeBackItem(c.number, true, -1), 1) << c.number << " " << c.carried;
    EXPECT_EQ(GetCharaSlot(6, 32), NoItem);
    EXPECT_EQ(CountBelongingsOf(true, c.number), 0);
    EXPECT_EQ(FindItemInstance(serial, nullptr), c.deleted ? 0 : 1) << c.number << " " << c.carried;
  }
}

TEST_F(ScriptGainTest, AFullPackAsksToTidyAndARefusalEndsThePage) {
  SetParty({0});
  while (g_ItemContainers.partyItems.Count() < PartyItemCapacity) AddPartyItem(NewInstanceOf(InstanceKindOf(1, 1), 1));
  SetPage(1, InnScene, "\\gt(0,20)\r\n\\ev(2)");
  BeginQuest();
  EXPECT_EQ(RunScript(), 0);
  EXPECT_EQ(CountBelongingsOf(true, PlainWeapon), 0);
  g_ScriptServiceAnswers.tidyAccepted = 1;
  EXPECT_EQ(RunScript(), 2);
  EXPECT_EQ(g_ScriptServiceAnswers.tidyScreens, 1);
  EXPECT_EQ(CountBelongingsOf(true, PlainWeapon), 1);
  EXPECT_LE(g_ItemContainers.partyItems.Count(), PartyItemCapacity);
}

TEST_F(ScriptGainTest, GoldStaysBetweenZeroAndTheCeiling) {
  SetParty({0});
  SetPage(1, InnScene, "\\gt(2,100)\r\n\\gt(3,999999999)\r\n\\ev(2)");
  SetPage(2, InnScene, "\\lo(2,999999999)\r\n\\lo(2,999999999)\r\n\\lo(2,999999999)\r\n\\ev(3)");
  BeginQuest();
  g_PartyRecord.gold = INT32_MAX - 5;
  EXPECT_EQ(RunScript(), 2);
  EXPECT_EQ(g_PartyRecord.gold, INT32_MAX);
  SetCurrentPage(Slot, 2);
  EXPECT_EQ(RunScript(), 3);
  EXPECT_EQ(g_PartyRecord.gold, 0);
}

TEST_F(ScriptGainTest, LevelScaledAmountsUseSixtyFourBits) {
  SetParty({0});
  SetUnitLevelByte(*GetCharaUnit(0), 30);
  // ((L + 1)^4 - L^4) x 2 x n / 5 with L 30: 113,521 x 2 x n / 5.
  EXPECT_EQ(LevelExp(999999999), 113521LL * 2 * 999999999 / 5);
  EXPECT_EQ(LevelExp(-5), -113521LL * 2);
  SeedRandom(3);
  const std::int64_t gold = LevelGold(999999999);
  EXPECT_GE(gold, 0);
  EXPECT_EQ(gold % 1, 0);
  SetUnitLevelByte(*GetCharaUnit(0), 0);
  EXPECT_EQ(LevelGold(50), 0);  // no divisor: nothing drawn
}

TEST_F(ScriptGainTest, StatusChangesAndTheTemplateThatNeverChanges) {
  SetParty({0, 6});
  UnitRecord& second = *GetCharaUnit(6);
  second.working[ValMaxHp] = 200;
  second.working[ValHp] = 150;
  SetPage(1, InnScene, "\\st(2,9)\r\n\\st(2,3)\r\n\\st(5,9)\r\n\\ev(2)");
  BeginQuest();
  SlotAt(Slot).PageLevel = 3;
  EXPECT_EQ(RunScript(), 2);
  EXPECT_EQ(second.working[ValHp], 20);   // a tenth of max HP
  EXPECT_NE(second.status & 4, 0);        // status bit 1 << 2
  EXPECT_EQ(GetStatusTurns(&second, 4), 3 * 4);  // page level x 4 turns

  // A member of template 245 keeps his values, but quests that list him in
  // list A are given up.
  SetTplU16(second, tpl::Number, 245);
  second.working[ValHp] = 150;
  EventSlot& other = SlotAt(2);
  other.EventIndex = 9;
  other.State = SlotUnderWay;
  other.EventListA[0] = 6;
  EXPECT_EQ(RunScript(), 2);
  EXPECT_EQ(second.working[ValHp], 150);
  EXPECT_EQ(other.EventCommand, EventCommandFinish);
  other.EventIndex = -1;
}

// A scene member whose HP a map scene lowers is spawned again: the unit
// standing on the field is the changed one (the change is made to the
// page's member, not to the unit shown), it stands where it stood and holds
// its cell on the grid, and a second lowering starts from the first.
TEST_F(ScriptGainTest, ASceneMemberLoweredInAMapSceneStandsOnTheFieldWithItsNewHp) {
  SetParty({0});
  constexpr int InPlace = 4;
  EventPage& page = SetPage(1, InPlace,
                            "\\ms(6,まだまだ)\r\n\\wk\r\n\\st(6,11)\r\n\\ms(6,うっ)\r\n\\wk\r\n"
                            "\\st(6,11)\r\n\\ms(6,まいった)\r\n\\wk\r\n\\ev(2)");
  SetEntry(page, 1, EntryTemplate, 20);
  BeginQuest();
  // The HP of the scene member's unit on the field, each time it changes.
  std::vector<int> shown;
  std::set<int> cells;
  box_ = ScriptBox{};
  StartTask(
      [](std::uintptr_t a) {
        auto* box = reinterpret_cast<ScriptBox*>(a);
        box->result = RunEventPageScript(Slot, ScriptWhichFirst, 0);
        box->done = true;
      },
      reinterpret_cast<std::uintptr_t>(&box_));
  int maxHp = 0;
  ASSERT_TRUE(Drive(
      [&] {
        const BattleUnit* u = Unit(FirstGroupSlot);
        if (SceneTaskRunning() != 0 && u != nullptr && u->present != 0 && u->fighter != nullptr) {
          const int hp = u->fighter->working[ValHp];
          maxHp = u->fighter->working[ValMaxHp];
          if (shown.empty() || shown.back() != hp) shown.push_back(hp);
          cells.insert(u->cell);
          if (u->cell >= 0 && u->cell < GridCells) {
            EXPECT_EQ(g_BattleGrid.occupancy[u->cell], FirstGroupSlot);
          }
        }
        return box_.done;
      },
      {}));
  EXPECT_EQ(box_.result, 2);
  ASSERT_GT(maxHp, 2);
  const auto lowered = [](int hp) { return hp - (hp / 10 > 0 ? hp / 10 : 1); };
  EXPECT_EQ(shown, (std::vector<int>{maxHp, lowered(maxHp), lowered(lowered(maxHp))}));
  EXPECT_EQ(cells.size(), 1u);
  EXPECT_EQ(SceneTaskRunning(), 0);
}

TEST_F(ScriptGainTest, RelationsAreClampedAndAnEmptySlotDoesNothing) {
  SetParty({0, 6});
  GetCharaUnit(6)->relation[0] = 100;
  SetPage(1, InnScene, "\\de(1,2,300)\r\n\\ev(2)");
  SetPage(2, InnScene, "\\de(1,2,-999)\r\n\\de(1,4,50)\r\n\\ev(3)");
  BeginQuest();
  EXPECT_EQ(RunScript(), 2);
  EXPECT_EQ(GetCharaUnit(6)->relation[0], 200);
  SetCurrentPage(Slot, 2);
  EXPECT_EQ(RunScript(), 3);
  EXPECT_EQ(GetCharaUnit(6)->relation[0], 0);
}

TEST_F(ScriptGainTest, ALetterArrivesDatedTodayAndIsReadWhenClosed) {
  SetParty({0});
  EventPage& page = SetPage(1, InnScene, "\\lt(老人,元気でやっておるか？)\r\n\\lt($c1(1),$nm(1)へ)\r\n\\ev(2)");
  SetEntry(page, 1, EntryTemplate, 20);
  BeginQuest();
  std::strcpy(SlotAt(Slot).EntryNames[0][0], "旅人");
  const int before = BeginSentLetters();
  EXPECT_EQ(RunScript({menutest::Keypad(9), menutest::Keypad(9)}), 2);
  ASSERT_EQ(BeginSentLetters(), before + 2);
  const std::int32_t first = SentLetterAt(before);
  const std::int32_t second = SentLetterAt(before + 1);
  EXPECT_STREQ(GetLetterSenderName(first), "老人");
  EXPECT_STREQ(GetLetterSenderName(second), "旅人");
  EXPECT_EQ(GetSentLetterField(first), 1);
  EXPECT_EQ(GetLetterDate(first)[0], g_GameHeader.day);
  EXPECT_EQ(GetLetterDate(first)[1], g_GameHeader.month);
  EXPECT_EQ(GetLetterDate(first)[2], g_GameHeader.year);
  EXPECT_NE(std::strstr(GetLetterBody(second), GetCharaUnit(0)->name), nullptr)
      << GetLetterBody(second) << "|" << GetCharaUnit(0)->name;
}

// A letter from a page's person is written in that person's voice: the
// unit stored for the entry (entries counted from 1) speaks before the
// entry's template.
TEST_F(ScriptGainTest, ALetterFromAPagesPersonSpeaksInThatPersonsStyle) {
  SetParty({0});
  // Two characters of different speech styles stand for entries 1 and 2.
  int first = -1, second = -1;
  for (int id = 1; id < CharaCount && second < 0; ++id) {
    const UnitRecord* u = GetCharaUnit(id);
    if (u == nullptr || GetSpeechStyle(*u) == NoSpeech) continue;
    if (first < 0) first = id;
    else if (GetSpeechStyle(*u) != GetSpeechStyle(*GetCharaUnit(first))) second = id;
  }
  ASSERT_GE(second, 0);
  const int firstStyle = GetSpeechStyle(*GetCharaUnit(first));
  const int secondStyle = GetSpeechStyle(*GetCharaUnit(second));
  EventPage& page = SetPage(1, InnScene, "\\lt($c2(1),①④②)\r\n\\ev(2)");
  SetEntry(page, 1, EntryTemplate, 20);
  SetEntry(page, 2, EntryTemplate, 20);
  BeginQuest();
  EventStoredUnit* store = SlotAt(Slot).EventUnitStore;
  store[0].Page = 1;
  store[0].Entry = 2;
  store[0].Unit = *GetCharaUnit(second);
  store[1].Page = 1;
  store[1].Entry = 1;
  store[1].Unit = *GetCharaUnit(first);
  EXPECT_EQ(ScriptSpeechStyle(Slot, VarEntryName1, 1), firstStyle);
  EXPECT_EQ(ScriptSpeechStyle(Slot, VarEntryName1 + 1, 1), secondStyle);
  // Entry 3 has nobody stored: its template speaks.
  UnitRecord made{};
  CreateUnit(20, 2, &made, 1, 0);
  SetEntry(page, 3, EntryTemplate, 20);
  EXPECT_EQ(ScriptSpeechStyle(Slot, VarEntryName1 + 2, 1), GetSpeechStyle(made));

  const int before = BeginSentLetters();
  EXPECT_EQ(RunScript({menutest::Keypad(9)}), 2);
  ASSERT_EQ(BeginSentLetters(), before + 1);
  EXPECT_STREQ(GetLetterBody(SentLetterAt(before)), ExpandSpeechByStyle(secondStyle, "①④②"));
}

}  // namespace
