// The settings screen driven frame by frame in every control mode, from the
// camp and from the battle; the key assignment rules; and the readers that
// take an option's new value at once.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/ScreenDriver.h"
#include "battle/sprites/UnitSprites.h"
#include "camp/screen/CampWords.h"
#include "camp/settings/KeyAssignment.h"
#include "camp/settings/SettingsScreen.h"
#include "edition/Edition.h"
#include "world/state/SceneWords.h"
#include "field/music/FieldMusic.h"
#include "platform/Input.h"
#include "world/records/GameHeader.h"
#include "world/state/OptionValues.h"
#include "ui/MenuInput.h"
#include "ui/message/MessageWindow.h"

namespace {

using namespace menutest;

// Plays scripted key presses and clicks into the settings screen and checks which options reach
// g_GameHeader, and when. Drive opens the screen on a block and Feed plays the inputs one by one,
// after which a test reads SubScreenState or the header. The main page edits a copy that is
// applied when the page is left, while the speeds are already in the header once their own page is
// left. Other tests call the key assignment and the option copy functions directly. The header is
// global, so several cases reset it before they start.
int ButtonX(int i) { return 426 + 88 * i; }
int SettingsRowY(int r) { return 138 + 32 * r; }

class SettingsTest : public ::testing::Test {
 protected:
  // Ends whatever task is still left, for instance a screen that did not close within its frame
  // limit, so that it does not run on into the next test.
  void TearDown() override { KillAllTasks(); }
};

// One step of input: a digit key, or a click at a point.
struct SettingsInput {
  int digit;      // -1: a click
  int x = 0, y = 0;
};
SettingsInput Key(int d) { return {d}; }
SettingsInput ClickInput(int x, int y) { return {-1, x, y}; }
// The index counts the buttons from 0 and is not the stored value: Value(0, 3) clicks at 700, 148,
// and the animation speed it sets is stored as 4.
SettingsInput Value(int row, int index) { return ClickInput(ButtonX(index) + 10, SettingsRowY(row) + 10); }
SettingsInput Back() { return ClickInput(460, 420); }

// Press and release go into separate frames, so that the same key fed twice counts as two presses.
// The two frames after them let the screen act on the input before the caller looks at
// SubScreenState or the header.
void Feed(ScreenDriver& d, const SettingsInput& in) {
  if (in.digit >= 0) {
    d.rig().Frame({KeyDown(Keypad(in.digit))});
    d.rig().Frame({KeyUp(Keypad(in.digit))});
  } else {
    d.rig().Frame({MoveTo(in.x, in.y), Press(kLeft, in.x, in.y)});
    d.rig().Frame({Release(kLeft, in.x, in.y)});
  }
  d.Frames(2);
}

struct SettingsScript {
  int mode;
  int fromBattle;
  std::vector<SettingsInput> inputs;
  // Drive does not look at this; the test that sets it must send the right click itself.
  bool rightClickLeaves = false;
};

// Starts the screen on the block and feeds the inputs.
void Drive(ScreenDriver& d, ScreenTaskBlock& block, const SettingsScript& run) {
  // Clearing overwrites the whole block, so Mode has to be set after it and before the start.
  block = ClearedScreenBlock();
  block.Mode = run.fromBattle;
  EXPECT_EQ(StartSettingsScreen(&block), 1);
  d.Frames(2);
  for (const SettingsInput& in : run.inputs) Feed(d, in);
}

TEST_F(SettingsTest, LeavingTheMainPageAppliesTheCopyInEveryMode) {
  struct Case {
    const char* what;
    SettingsScript run;
    int animation, message, music, control, worldTune;
  };
  // Keys 8 and 2 move the row cursor, 4 and 6 step the value, and 9 leaves. In the first script 6
  // raises the animation speed from 2 to 3, 2 and 4 lower the message speed on row 1 from 2 to 1,
  // and 2, 2, 6 switch the music off on row 3.
  std::vector<Case> cases = {
      {"keys: faster animation, slower messages, music off",
       {1, 0, {Key(6), Key(2), Key(4), Key(2), Key(2), Key(6), Key(9)}}, 3, 1, 0, 1, 0},
      {"keys: the row cursor wraps from the first row to the last",
       {1, 0, {Key(8), Key(6), Key(9)}}, 2, 2, 1, 1, 1},
      {"mouse: clicks on any row, then back",
       {0, 0, {Value(0, 3), Value(1, 4), Value(7, 1), Back()}}, 4, 4, 1, 0, 1},
      {"mouse: the right button leaves and applies as well",
       {0, 0, {Value(3, 1)}, true}, 2, 2, 0, 0, 0},
      {"a new control mode counts when the page is left",
       {1, 0, {Key(2), Key(2), Key(2), Key(2), Key(2), Key(6), Key(9)}}, 2, 2, 1, 0, 0},
  };
  // Control mode 2 exists in the deluxe edition only. The click on button 0 of row 1 gives message
  // speed 0: unlike the animation speed, this one is stored without adding 1.
  if (IsDeluxe)
    cases.push_back({"keys and mouse: keys and clicks together",
                     {2, 0, {Key(6), Value(1, 0), Key(9)}}, 3, 0, 1, 2, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetGameHeader();
    ScreenDriver d(c.run.mode);
    const GameOptions before = g_GameHeader.options;
    ScreenTaskBlock block;
    Drive(d, block, c.run);
    if (c.run.rightClickLeaves) {
      d.rig().Frame({Press(kRight, 5, 5)});
      d.rig().Frame({Release(kRight, 5, 5)});
    }
    d.RunWhile(block, 50);
    EXPECT_EQ(block.Running, 0);
    const GameOptions& o = g_GameHeader.options;
    EXPECT_EQ(o.animationSpeed, c.animation);
    EXPECT_EQ(o.messageSpeed, c.message);
    EXPECT_EQ(o.musicOn, c.music);
    EXPECT_EQ(o.controlMode, c.control);
    EXPECT_EQ(o.worldMapMusic, c.worldTune);
    // No script touches row 2, so this shows that writing the copy back leaves an unedited option
    // as it was.
    EXPECT_EQ(o.battleMessageSpeed, before.battleMessageSpeed);
    EXPECT_EQ(GetSoundSystem()->musicMuteDefault, c.music ? 0 : 1);
  }
}

TEST_F(SettingsTest, TheControlPagesUseTheModeInForceAndMouseOnlyNeverReachesTheKeyMenu) {
  {
    SCOPED_TRACE("keyboard: mouse chosen on row 5, then 変更 leads to the keyboard menu");
    ScreenDriver d(1);
    ScreenTaskBlock block;
    // Five steps down reach row 5, where 6 picks the mouse. One more step and 6 open the page of
    // row 6, which still follows the keyboard mode in force because the choice so far lives only
    // in the copy.
    Drive(d, block, {1, 0, {Key(2), Key(2), Key(2), Key(2), Key(2), Key(6), Key(2), Key(6)}});
    EXPECT_EQ(SubScreenState, SettingsControlMenu);
    EXPECT_EQ(g_GameHeader.options.controlMode, 1);  // not applied yet
    Feed(d, Key(9));                                  // back to the main page, the copy held
    EXPECT_EQ(SubScreenState, SettingsMain);
    Feed(d, Key(9));
    d.RunWhile(block, 50);
    EXPECT_EQ(g_GameHeader.options.controlMode, 0);
  }
  {
    SCOPED_TRACE("mouse only: 変更 opens the two-row speed page");
    ResetGameHeader();
    ScreenDriver d(0);
    ScreenTaskBlock block;
    Drive(d, block, {0, 0, {Value(6, 1)}});
    EXPECT_EQ(SubScreenState, SettingsMouseSpeeds);
    Feed(d, Value(0, 3));  // movement 最速
    Feed(d, Value(1, 0));  // cursor 遅い
    Feed(d, Back());
    EXPECT_EQ(SubScreenState, SettingsMain);
    // Checked before the main page is left, since the speeds do not wait for it. Buttons 3 and 0
    // are stored as 4 and 1.
    EXPECT_EQ(g_GameHeader.options.movementSpeed, 4);
    EXPECT_EQ(g_GameHeader.options.mouseSpeed, 1);
    Feed(d, Back());
    d.RunWhile(block, 50);
    EXPECT_EQ(block.Running, 0);
  }
  {
    SCOPED_TRACE("keyboard: 移動速度変更 has the movement row only");
    ResetGameHeader();
    ScreenDriver d(1);
    ScreenTaskBlock block;
    // 8 twice goes from row 0 round to row 7 and on to row 6, 6 opens the control menu and 1 its
    // movement page. There 6, 4, 4 make one step up and two down, and 2 has no second row to
    // reach, so the mouse speed stays at 2.
    Drive(d, block, {1, 0, {Key(8), Key(8), Key(6), Key(1), Key(6), Key(4), Key(4), Key(2), Key(9)}});
    EXPECT_EQ(SubScreenState, SettingsControlMenu);
    EXPECT_EQ(g_GameHeader.options.movementSpeed, 1);
    EXPECT_EQ(g_GameHeader.options.mouseSpeed, 2);
    Feed(d, Key(9));
    Feed(d, Key(9));
    d.RunWhile(block, 50);
    EXPECT_EQ(block.Running, 0);
  }
}

TEST_F(SettingsTest, FromTheBattleTheControlRowIsSkippedAndTheTitleGoesWithTheScreen) {
  ScreenDriver d(1);
  // Five steps down from the first row: the sixth row is skipped.
  ScreenTaskBlock block;
    Drive(d, block, {1, 1, {Key(2), Key(2), Key(2), Key(2), Key(2), Key(6)}});
  EXPECT_EQ(SubScreenState, SettingsControlMenu);
  // This flag asks the completion to take the title down, which is why CampTitleSprite is null
  // once the screen has ended.
  EXPECT_EQ(block.RemoveTitleOnEnd, 1);
  // The main page returns with its cursor still on row 6, so the single step up that follows lands
  // on row 4.
  Feed(d, Key(9));
  Feed(d, Key(8));  // up from 操作設定 skips the control row too
  Feed(d, Key(6));  // ＳＥ設定 → ＯＦＦ
  Feed(d, Key(9));
  d.RunWhile(block, 50);
  EXPECT_EQ(block.Running, 0);
  EXPECT_EQ(g_GameHeader.options.effectsOn, 0);
  EXPECT_EQ(g_GameHeader.options.controlMode, 1);  // the rig's
  EXPECT_EQ(CampTitleSprite, nullptr);
  EXPECT_EQ(GetSoundSystem()->effectsMuteDefault, 1);
}

TEST_F(SettingsTest, KeyTablesAreConfirmedOrKept) {
  // The unit menu: ① 道具, ② 攻撃, then 初期設定 at ③ gives the default.
  for (int confirm : {1, 9}) {
    SCOPED_TRACE(confirm);
    ResetGameHeader();
    // Swapping the first and last commands makes the starting table differ from the default as
    // well as from the new one, so a kept table cannot be mistaken for either.
    g_GameHeader.options.unitOrderSlots[0] = 8;
    g_GameHeader.options.unitOrderSlots[7] = 1;
    ScreenDriver d(1);
    ScreenTaskBlock block;
    Drive(d, block, {1, 0, {Key(8), Key(8), Key(6), Key(2), Key(2)}});
    // Each choice goes to the next key in order, so counting down puts command 8 on the first key
    // and command 1 on the last. The eighth choice completes the table and leads to the
    // confirmation, where 1 stores it and 9 drops it.
    for (int c = 8; c >= 1; --c) Feed(d, Key(c));
    Feed(d, Key(confirm));
    EXPECT_EQ(SubScreenState, SettingsKeysMenu);
    const std::uint8_t expected[8] = {8, 7, 6, 5, 4, 3, 2, 1};
    const std::uint8_t kept[8] = {8, 2, 3, 4, 5, 6, 7, 1};
    EXPECT_EQ(std::memcmp(g_GameHeader.options.unitOrderSlots, confirm == 1 ? expected : kept, 8), 0);
    // One step back for each level: the keys menu, the control menu and the main page.
    Feed(d, Key(9));
    Feed(d, Key(9));
    Feed(d, Key(9));
    d.RunWhile(block, 50);
    EXPECT_EQ(block.Running, 0);
  }
}

TEST(KeyAssignment, ThePartyMenuForcesTheLastKeysAndDefaultDiscardsTheChoices) {
  {
    KeyAssignment a(0);
    // Five of the eight keys stay empty, which leaves three keys for three commands. One more
    // empty key would leave a command without a key, so that choice is refused with 0.
    for (int k = 0; k < 5; ++k) ASSERT_EQ(a.Choose(KeyChoiceNone), 1);
    EXPECT_STREQ(a.Offered(), "1239");  // 設定しない withdrawn: three keys, three commands
    EXPECT_EQ(a.Choose(KeyChoiceNone), 0);
    a.Choose(2);
    EXPECT_STREQ(a.Offered(), "139");
    a.Choose(3);
    a.Choose(1);
    ASSERT_TRUE(a.Done());
    // The table is in key order and 0 means no command: the five empty keys come first, then 2, 3
    // and 1 as chosen.
    const std::uint8_t t[8] = {0, 0, 0, 0, 0, 2, 3, 1};
    EXPECT_EQ(std::memcmp(a.Table(), t, 8), 0);
  }
  {
    KeyAssignment a(0);
    a.Choose(3);
    a.Choose(1);
    a.Choose(2);
    ASSERT_TRUE(a.Done());  // all three commands have keys: the rest stay empty
    const std::uint8_t t[8] = {3, 1, 2, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(a.Table(), t, 8), 0);
  }
  {
    KeyAssignment a(1);
    a.Choose(5);
    a.Choose(6);
    a.Choose(7);
    EXPECT_STREQ(a.Offered(), "123489");
    // Replaces the whole table, including the 5, 6 and 7 already placed, and finishes without
    // asking for the remaining keys.
    a.Choose(KeyChoiceDefault);  // at ④
    ASSERT_TRUE(a.Done());
    const std::uint8_t t[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(std::memcmp(a.Table(), t, 8), 0);
  }
}

TEST_F(SettingsTest, OutOfRangeOptionsActAsTheNearestValue) {
  GameOptions& o = g_GameHeader.options;
  o.animationSpeed = 0;
  o.messageSpeed = 200;
  o.battleMessageSpeed = 9;
  o.musicOn = 7;
  o.controlMode = 9;
  o.movementSpeed = 0;
  o.mouseSpeed = 250;
  o.worldMapMusic = 3;
  std::uint8_t copy[OptionsCopySize] = {};
  ReadOptionsCopy(copy);
  // The copy holds button indexes: animation speed 0 counts as 1 and so gives index 0, message
  // speed 200 gives the last index 4, and any musicOn other than 0 is on, which is index 0. An
  // unknown control mode becomes index 2 in the deluxe edition and index 0, the keyboard,
  // otherwise.
  const std::uint8_t expected[OptionsCopySize] = {0, 4, 4, 0, 0, static_cast<std::uint8_t>(IsDeluxe ? 2 : 0), 0, 1};
  EXPECT_EQ(std::memcmp(copy, expected, OptionsCopySize), 0);
  const std::uint8_t wild[OptionsCopySize] = {9, 9, 9, 9, 9, 9, 9, 9};
  // The other direction limits the index to the last button of its row: 9 becomes button 3 for the
  // animation, stored as 4, and button 1 for the music, stored as off.
  ApplyOptions(wild);
  EXPECT_EQ(o.animationSpeed, 4);
  EXPECT_EQ(o.messageSpeed, 4);
  EXPECT_EQ(o.musicOn, 0);
  EXPECT_EQ(o.controlMode, IsDeluxe ? 2 : 0);
  EXPECT_EQ(o.worldMapMusic, 1);
  std::uint8_t speeds[SpeedCopySize] = {};
  ReadSpeedCopy(speeds, 0);
  EXPECT_EQ(speeds[0], 0);
  EXPECT_EQ(speeds[1], 3);
  // Key tables: repeats and unknown codes read as no command.
  const std::uint8_t table[8] = {1, 1, 9, 0, 3, 2, 3, 255};
  // The first key holding a command keeps it: the second 1 and the second 3 read as 0, as do 9 and
  // 255. Both menus agree here because the codes that remain are no higher than 3, which the party
  // menu has too.
  const int unit[8] = {1, 0, 0, 0, 3, 2, 0, 0};
  const int party[8] = {1, 0, 0, 0, 3, 2, 0, 0};
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(OrderSlotCommand(table, k, 1), unit[k]);
    EXPECT_EQ(OrderSlotCommand(table, k, 0), party[k]);
  }
}

TEST_F(SettingsTest, OptionsTakeEffectAtOnceInTheirReaders) {
  ScreenDriver d(1);
  struct Case {
    const char* what;
    int row, index;
    int (*reader)();
    int expected;
  };
  const Case cases[] = {
      {"message wait frames", OptionRowMessage, 4, GetMessageWaitFrames, 60},
      {"message wait frames, waits for a key", OptionRowMessage, 0, GetMessageWaitFrames, 0},
      {"battle effect frames", OptionRowAnimation, 3, BattleWaitUnit, 1},
      {"battle effect frames, slow", OptionRowAnimation, 0, BattleWaitUnit, 8},
      {"battle message speed", OptionRowBattleMessage, 1, OptionBattleMessageSpeed, 1},
      {"control mode of the menus", OptionRowControl, 1, GetControlMode, 0},
      {"world-map tune", OptionRowWorldMusic, 1, FieldMusicNumber, 4},
      {"music muted", OptionRowMusic, 1, [] { return GetSoundSystem()->musicMuteDefault; }, 1},
      {"effects muted", OptionRowEffects, 1, [] { return GetSoundSystem()->effectsMuteDefault; }, 1},
  };
  // The tune case expects the number of the world map's music, so the location has to be the world
  // map.
  LocationKind = LocationWorldMap;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting from the defaults each time, with a single row changed, ties the reader's answer to
    // that row alone.
    ResetGameHeader();
    std::uint8_t copy[OptionsCopySize];
    ReadOptionsCopy(copy);
    copy[c.row] = static_cast<std::uint8_t>(c.index);
    ApplyOptions(copy);
    EXPECT_EQ(c.reader(), c.expected);
  }
  // The speeds: the glide and the pointer preset.
  const std::uint8_t speeds[SpeedCopySize] = {3, 3};
  WriteSpeedCopy(speeds, 0);
  // Button 3 is stored as speed 4, and 4 times 4 gives 16.
  EXPECT_EQ(OptionMovementSpeed() * 4, 16);
  EXPECT_EQ(OptionMousePreset(), 6);
  const plat::PointerSpeed fastest = plat::CurrentPointerSpeed();
  const std::uint8_t slow[SpeedCopySize] = {0, 0};
  WriteSpeedCopy(slow, 1);  // keyboard: the cursor speed stays
  EXPECT_EQ(g_GameHeader.options.movementSpeed, 1);
  EXPECT_EQ(g_GameHeader.options.mouseSpeed, 4);
  WriteSpeedCopy(slow, 0);
  EXPECT_NE(plat::CurrentPointerSpeed().acceleration + plat::CurrentPointerSpeed().threshold1,
            fastest.acceleration + fastest.threshold1);
}

}  // namespace
