// The camp's test screen: a scenario made from the sample data, a party
// with belongings of every kind, letters, keys and a lock under it, and the
// camp opened with the field's hand-shake and played through a use whose
// effect goes back to the field.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "SampleData.h"
#include "camp/map/MapScreen.h"
#include "camp/screen/CampScreen.h"
#include "camp/screen/CampWords.h"
#include "camp/screen/ScreenTaskBlock.h"
#include "camp/tactics/TacticsScreen.h"
#include "camp/use/UseOutsideBattle.h"
#include "edition/Edition.h"
#include "keys/KeySetup.h"
#include "support/LockedDoor.h"
#include "support/SampleTargetIn.h"
#include "support/ScreenDriver.h"
#include "support/TempFolder.h"
#include "support/fakes/CampScreenFake.h"
#include "world/gen/NewGame.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemInstance.h"
#include "world/items/ItemRegistry.h"
#include "world/letters/Letters.h"
#include "world/lists/ItemLists.h"
#include "world/notes/MapNotes.h"
#include "world/records/GameHeader.h"
#include "world/records/ScenarioHeader.h"
#include "world/state/Party.h"
#include "world/state/SceneWords.h"
#include "world/tables/CharaTable.h"
#include "world/tables/GameTables.h"
#include "world/tables/ItemTable.h"
#include "world/tables/WeaponTable.h"

namespace {

class CampTestScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    SampleTarget target = SampleTargetIn(tables_.Path());
    ASSERT_TRUE(WriteSampleTables(target));
    ASSERT_EQ(LoadGameTables(), 1);
    const std::uint8_t code[5] = {1, 2, 3, 4, 5};
    std::memcpy(g_GameHeader.scenarioCode, code, 5);
    RollScenarioDice();
    ASSERT_EQ(StartNewGame(1), 1);
    g_GameHeader.options.messageSpeed = 4;
    g_GameHeader.options.controlMode = 1;
#if defined(ORV_EDITION_DELUXE)
    g_GameHeader.autoSave = 0;
#endif
    g_CampHookAnswers = CampHookAnswers{};
    g_CampServiceAnswers = CampServiceAnswers{};
  }
  void TearDown() override {
    LocationKind = LocationWorldMap;
    FreeScenario();
    ReleasePartyState();
    FreeGameTables();
  }
  // The party: the hero and two companions of the cast.
  static void FillParty() {
    int slot = PartyCount();
    for (int id = 1; id < CharaCount && slot < 3; ++id) {
      if (FindPartySlot(id) != NoPartySlot || GetCharaUnit(id) == nullptr || GetCharaUnit(id)->serial == 0) continue;
      PartyAdd(slot++, id);
    }
  }
  // One instance of each kind: weapons of classes 4-19 and 20-22, scrolls,
  // items, the key-hint bell first among the items.
  static std::int32_t FillBelongings() {
    const std::int32_t bell = NewInstanceOf(ItemKindItem, ItemKeyHint);
    AddPartyItem(bell);
    for (int number = 0; number < Weapons.Count && BeginPartyItems() < 40; number += 7) {
      const int kind = InstanceKindOf(number, 1);
      if (kind != ItemKindNone && Weapons.Rows[number].Name[0] != '\0') AddPartyItem(NewInstanceOf(kind, number));
    }
    for (int number : {0, 181, 189, 224, 229, 234, 255, 221}) {
      const int kind = InstanceKindOf(number, 2);
      if (kind != ItemKindNone) AddPartyItem(NewInstanceOf(kind, number));
    }
    return bell;
  }
  // Map notes: none, one, or five of which the last holds 400 bytes.
  static void FillNotes(int count) {
    ClearMapNotes();
    for (int i = 0; i < count; ++i) {
      MapNote note;
      note.year = 1000;
      note.month = 1;
      note.day = static_cast<std::int16_t>(i + 1);
      const std::string text = i == 4 ? std::string(400, 'x') : "A note of the journey " + std::to_string(i);
      note.text.assign(text.begin(), text.end());
      note.text.push_back('\0');
      AddMapNote(note);
    }
  }
  // The companions' liking for each other and the hero, and their morale.
  static void SetCompanionMoods() {
    for (int s = 1; s < PartyCount(); ++s) {
      UnitRecord* u = GetPartyUnit(s);
      if (u == nullptr) continue;
      u->morale = static_cast<std::uint8_t>(s == 1 ? 180 : 40);
      for (int t = 0; t < PartyCount(); ++t)
        if (t != s) u->relation[PartyMember(t)] = static_cast<std::uint8_t>(s == 1 ? 190 : 20);
    }
  }
  TempFolder tables_;
};

TEST_F(CampTestScreen, TheKeyHintBellGoesFromTheBelongingsThroughTheKeysListToTheField) {
  FillParty();
  ASSERT_GE(PartyCount(), 2);
  const std::int32_t bell = FillBelongings();
  for (int i = 0; i < 3; ++i) QueueSentLetter(CreateLetter(0, "Hero", "Mia", "様", "Greetings."));
  HoldFirstKeys(2);
  const int lock = AnyLockId();
  ASSERT_GE(lock, 0);
  ASSERT_EQ(StandBeforeLockedDoor(lock), 1);

  ScreenDriver d(1);
  // The field's hand-shake.
  ScreenTaskBlock block{};
  block.RemoveTitleOnEnd = 0;
  block.Running = 1;
  block.ResultCode = -1;
  ASSERT_EQ(StartCampScreen(&block), 1);
  d.Frames(3);
  d.Pick(3, 450, 186);   // 所持品
  d.Pick(3, 450, 186);   // 道具
  d.Pick(1, 402, 122);   // the bell
  d.Pick(0, 210, 378);   // 決定
  d.Pick(2, 210, 346);   // 使う
  d.Pick(2, 450, 154);   // the first companion rings it
  d.Frames(200);  // the announcement closes; the camp opens the keys list
  // The keys list: the two keys, the lock last.
  ASSERT_NE(CampTitleSprite, nullptr);
  EXPECT_EQ(menutest::LookOf(CampTitleSprite).text, "鍵・錠");
  d.Pick(3, 378, 186);
  d.RunWhile(block, 300);
  EXPECT_EQ(block.Running, 0);
  EXPECT_EQ(block.ResultCode, FieldEffectKeyHint);
  EXPECT_EQ(block.ResultArg, 1);
  EXPECT_EQ(block.KeysChoice, 1000 + lock);
  EXPECT_EQ(ItemState(bell), ItemStateItem);  // the bell is never used up
  ResetLetters();
}

// The tactics screen's pages over the generated scenario: the conversation
// and the map notes (deluxe), each opened from the camp and left again, for
// no note, one note and five notes with a long one; the map lists only the
// places the party visited.
TEST_F(CampTestScreen, TacticsPagesAndTheMapOverTheGeneratedScenario) {
  FillParty();
  ASSERT_GE(PartyCount(), 3);
  SetCompanionMoods();
  const MapNoteList savedNotes = g_MapNotes;
  for (int notes : {0, 1, 5}) {
    SCOPED_TRACE(notes);
    FillNotes(notes);
    ScreenDriver d(1);
    ScreenTaskBlock block{};
    block.Running = 1;
    block.ResultCode = -1;
    ASSERT_EQ(StartCampScreen(&block), 1);
    d.Frames(3);
    d.Pick(6, 450, 282);  // 作戦
    if constexpr (IsDeluxe) {
      char keys[16];
      std::strcpy(keys, TacticsMenuTable().Keys());
      EXPECT_EQ(std::string(keys).find('4') != std::string::npos, notes > 0) << keys;  // 情報確認 with notes only
      d.Pick(TacticsConversation, 0, 0);
      EXPECT_EQ(SubScreenState, TacticsConversation);
      d.Pick(1, 0, 0);  // the first topic: a member speaks
      d.Frames(200);
      d.Pick(9, 0, 0);
      d.Frames(5);
      ASSERT_EQ(SubScreenState, TacticsMenu);
      if (notes > 0) {
        d.Pick(TacticsInformation, 0, 0);
        d.Frames(5);
        EXPECT_EQ(SubScreenState, TacticsInformation);
        if (notes == 5) {
          g_MapNotes.current = 0;
          for (int i = 0; i < 4; ++i) {  // "+" up to the long note
            d.rig().Frame({menutest::KeyDown(107)});
            d.rig().Frame({menutest::KeyUp(107)});
            d.Frames(2);
          }
          EXPECT_EQ(g_MapNotes.current, 4);
        }
        d.Pick(9, 0, 0);
        d.Frames(5);
        EXPECT_EQ(SubScreenState, TacticsMenu);
      }
      EXPECT_EQ(static_cast<int>(g_MapNotes.notes.size()), notes);
    }
    d.Pick(9, 0, 0);  // the camp menu
    d.Pick(9, 0, 0);  // キャンプ終了
    d.RunWhile(block, 300);
    EXPECT_EQ(block.Running, 0);
  }
  g_MapNotes = savedNotes;

  // Visited and unvisited places.
  ASSERT_GE(g_ScenarioHeader.towns.size(), 2u);
  for (TownRecord& t : g_ScenarioHeader.towns) t.visited = 0;
  g_ScenarioHeader.towns[1].visited = 1;
  const std::vector<MapPlace> places = MapPlaces(MapModeLook);
  ASSERT_FALSE(places.empty());
  for (const MapPlace& p : places) {
    if (p.kind == MapPlaceTown) {
      EXPECT_EQ(p.index, 1);
    }
  }
}

}  // namespace
