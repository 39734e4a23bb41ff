// The input side of menus across the control modes: which option a frame's
// keys and mouse pick (MapKeyToOption) and which one they hover
// (FindHoveredOption). The standard edition knows modes 0 and 1 only.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edition/Edition.h"
#include "ui/menu/MenuHover.h"
#include "support/MenuTestKit.h"

namespace menutest {
namespace {

constexpr int kModes = ControlModeCount;
constexpr int N = 255;  // nothing

using Script = std::vector<Messages>;  // the messages before each frame's poll; checked after the last

// Press and release go in separate frames, because a tap is picked in the frame of its release;
// ButtonClick does the same for the mouse.
Script TapKey(int vk) { return {{KeyDown(vk)}, {KeyUp(vk)}}; }
Script ButtonClick(int button, int x, int y) { return {{MoveTo(x, y), Press(button, x, y)}, {Release(button, x, y)}}; }
// A double click shows in the frame of its second press (the first click was
// picked in the frame of its release).
Script DoubleClickAt(int x, int y) { return {{MoveTo(x, y), DoubleClick(kLeft, x, y)}}; }
// The second frame matters when the double click itself was refused, as on row 9: the release then
// counts as an ordinary click.
Script DoubleClickReleased(int x, int y) {
  return {{MoveTo(x, y), DoubleClick(kLeft, x, y)}, {Release(kLeft, x, y)}};
}

// Each case runs its script once per control mode. The expected columns show the split: mode 0
// listens to the mouse, mode 1 to the keyboard and mode 2 to both. In mode 1 a digit also has to
// wait while another row is hovered. A double click is told apart by adding 64 to the row, so row
// 3 gives 67. A right click gives 9 where 9 is open.
TEST(MapKeyToOption, PicksAcrossControlModes) {
  struct Case {
    const char* name;
    const char* keys;
    // Handed straight to MapKeyToOption, so the clicks at 5, 5 pick this row whatever the mouse is
    // over.
    int hovered;
    int allowDoubleClick;
    int mouseOnly;
    Script script;
    int expected[3];  // by control mode 0, 1, 2
    bool silent;      // the pick plays no choice sound
  };
  // In this test the editions part on mouse-only menus in mode 1: the deluxe one ignores the digit
  // there, the other still takes it.
  const bool dx = IsDeluxe;
  // The wheel works while a page button is hovered, and its direction decides, not the button:
  // rolling up over option 18 gives 19. It still needs that page's option in keys.
  const std::vector<Case> cases = {
      {"digit released, nothing hovered", "1239", N, 0, 0, TapKey(Keypad(3)), {N, 3, 3}, false},
      {"letter pad digit", "1239", N, 0, 0, TapKey('K'), {N, 2, 2}, false},
      {"digit while another row is hovered: mode 1 waits", "1239", 1, 0, 0, TapKey(Keypad(3)), {N, N, 3}, false},
      {"digit not in the options", "1239", N, 0, 0, TapKey(Keypad(7)), {N, N, N}, false},
      {"Down turns to the next page", "12+", N, 0, 0, TapKey(kDownKey), {N, 18, 18}, false},
      {"Up turns to the previous page", "12-", N, 0, 0, TapKey(kUpKey), {N, 19, 19}, false},
      {"Down without a next page", "12-", N, 0, 0, TapKey(kDownKey), {N, N, N}, false},
      {"keyboard 9 cancels with the sound", "129", N, 0, 0, TapKey(Keypad(9)), {N, 9, 9}, false},
      {"left click on the hovered row", "1239", 2, 0, 0, ButtonClick(kLeft, 5, 5), {2, N, 2}, false},
      {"left click on a row that is not enabled", "1239", 4, 0, 0, ButtonClick(kLeft, 5, 5), {N, N, N}, false},
      {"left press alone picks nothing", "1239", 2, 0, 0, {{Press(kLeft, 5, 5)}}, {N, N, N}, false},
      {"right click cancels without the sound", "129", N, 0, 0, ButtonClick(kRight, 5, 5), {9, N, 9}, true},
      {"right click without 9 picks nothing", "12", 2, 0, 0, ButtonClick(kRight, 5, 5), {N, N, N}, false},
      {"double click on row 3", "1239", 3, 1, 0, DoubleClickAt(5, 5), {67, N, 67}, true},
      {"double click on row 8", "1289", 8, 1, 0, DoubleClickAt(5, 5), {72, N, 72}, true},
      {"double click not allowed", "1239", 3, 0, 0, DoubleClickAt(5, 5), {N, N, N}, false},
      {"double click on row 9 is no double click", "1239", 9, 1, 0, DoubleClickAt(5, 5), {N, N, N}, false},
      {"the release after a double click picks the row", "1239", 9, 1, 0, DoubleClickReleased(5, 5), {9, N, 9},
       false},
      {"wheel down over a page button", "12+-", 18, 0, 0, {{Wheel(-120)}}, {18, N, 18}, false},
      {"wheel up over a page button", "12+-", 18, 0, 0, {{Wheel(120)}}, {19, N, 19}, false},
      {"wheel down towards a page that does not exist", "12-", 19, 0, 0, {{Wheel(-120)}}, {N, N, N}, false},
      {"wheel over a row does nothing", "12+-", 2, 0, 0, {{Wheel(-120)}}, {N, N, N}, false},
      {"mouse-only menu ignores keys", "1239", N, 0, 1, TapKey(Keypad(3)), {N, dx ? N : 3, N}, false},
      {"mouse-only menu takes clicks", "1239", 2, 0, 1, ButtonClick(kLeft, 5, 5), {2, N, 2}, false},
  };
  for (const Case& c : cases)
    for (int mode = 0; mode < kModes; ++mode) {
      SCOPED_TRACE(std::string(c.name) + ", mode " + std::to_string(mode));
      // A fresh rig for each mode keeps held keys and counted sounds from reaching the next run.
      MenuInputRig rig(mode);
      int pick = N;
      for (const Messages& frame : c.script) {
        rig.Poll(frame);
        pick = MapKeyToOption(c.keys, c.hovered, c.allowDoubleClick, c.mouseOnly);
        // frame is a reference into the script, so comparing addresses finds the last frame even
        // if two frames hold the same messages.
        if (&frame != &c.script.back()) {
          EXPECT_EQ(pick, N) << "picked before the last frame";
        }
      }
      EXPECT_EQ(pick, c.expected[mode]);
      // A pick plays one sound unless the case is silent; no pick plays none.
      EXPECT_EQ(rig.TakeChoiceSounds(), pick != N && !c.silent ? 1 : 0);
    }
}

// A row at (-1, -1) is never hit; the other rows are hit from their frame to
// the end of their text (8 pixels a byte + offset + 8), 28 high.
const RowPos kPickRows[MenuRowCount] = {
    {100, 60}, {100, 100}, {100, 140}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {100, 300},
};
// Row 1 has four bytes, so it is hit from x 100 to 100 + 32 + 46 + 7 = 185. Row 3 has a text but
// no place on screen, which shows that position alone can hide a row.
const char* const kPickTexts[MenuRowCount] = {"Zero", "ABCD", "", "hidden", nullptr, nullptr, nullptr, nullptr, nullptr,
                                          "Back"};
// Bottom-right corners of rows 1 to 8 (others unused).
const RowPos kCorners[MenuRowCount] = {{0, 0}, {400, 128}, {400, 168}};
// The first place is the + button's: the mouse at 905, 605 hovers 18.
const RowPos kOwnButtons[2] = {{900, 600}, {860, 600}};

// Several inputs compete for one answer. In mode 2 a held digit wins over the row under the mouse
// if that digit is an open option. In modes 0 and 2 a wheel turn wins over the row if its page
// option is in keys. When such a claim fails, the row under the mouse is given after all.
TEST(FindHoveredOption, KeysMouseWheelAndPanels) {
  struct Case {
    const char* name;
    const char* keys;
    // 0 leaves the panels out; 1 and 2 place them at different heights, as the cases at y 550 and
    // 700 show.
    int panelSet;
    const RowPos* corners;
    const RowPos* buttons;
    int mouseOnly;
    Messages frame;  // after a move of the mouse to `at`
    int x, y;
    int expected[3];
  };
  // On a mouse-only menu the deluxe edition drops the held digit, while the other edition still
  // lets it hover in mode 1.
  const bool dx = IsDeluxe;
  const std::vector<Case> cases = {
      {"mouse on row 1", "0129", 0, nullptr, nullptr, 0, {}, 110, 110, {1, N, 1}},
      {"last pixel of row 1's text", "0129", 0, nullptr, nullptr, 0, {}, 100 + 32 + 46 + 7, 127, {1, N, 1}},
      {"just past row 1's text", "0129", 0, nullptr, nullptr, 0, {}, 100 + 32 + 46 + 8, 110, {N, N, N}},
      {"just below row 1", "0129", 0, nullptr, nullptr, 0, {}, 110, 128, {N, N, N}},
      {"row with an empty text", "0129", 0, nullptr, nullptr, 0, {}, 100 + 46 + 7, 150, {2, N, 2}},
      {"row not in the options", "09", 0, nullptr, nullptr, 0, {}, 110, 110, {N, N, N}},
      {"hidden row", "0123456789", 0, nullptr, nullptr, 0, {}, 0, 0, {N, N, N}},
      {"bottom-right corner widens row 1", "0129", 0, kCorners, nullptr, 0, {}, 390, 120, {1, N, 1}},
      {"corners do not apply to row 9", "0129", 0, kCorners, nullptr, 0, {}, 390, 310, {N, N, N}},
      {"held digit wins over the mouse in mode 2", "0129", 0, nullptr, nullptr, 0, {KeyDown(Keypad(2))}, 110, 110,
       {1, 2, 2}},
      {"held digit not in the options", "019", 0, nullptr, nullptr, 0, {KeyDown(Keypad(2))}, 110, 110, {1, N, 1}},
      {"held Down hovers the next page", "01+", 0, nullptr, nullptr, 0, {KeyDown(kDownKey)}, 5, 5, {N, 18, 18}},
      {"mouse-only: no keys, no hover in mode 1", "0129", 0, nullptr, nullptr, 1, {KeyDown(Keypad(2))}, 110, 110,
       {1, dx ? N : 2, dx ? 1 : 2}},
      {"member panel 2 of set 1", "12", 1, nullptr, nullptr, 0, {}, 250, 550, {2, N, 2}},
      {"member panel of set 2", "12", 2, nullptr, nullptr, 0, {}, 250, 700, {2, N, 2}},
      {"panels not asked for", "12", 0, nullptr, nullptr, 0, {}, 250, 550, {N, N, N}},
      {"member panel not in the options", "1", 1, nullptr, nullptr, 0, {}, 250, 550, {N, N, N}},
      {"wheel down anywhere with +", "01+-", 0, nullptr, nullptr, 0, {Wheel(-120)}, 110, 110, {18, N, 18}},
      {"wheel up anywhere with -", "01+-", 0, nullptr, nullptr, 0, {Wheel(120)}, 110, 110, {19, N, 19}},
      {"wheel down without +", "01-", 0, nullptr, nullptr, 0, {Wheel(-120)}, 110, 110, {1, N, 1}},
      {"the default + button", "+-", 0, nullptr, nullptr, 0, {}, 510, 380, {18, N, 18}},
      {"the default - button", "+-", 0, nullptr, nullptr, 0, {}, 466 + 27, 378 + 27, {19, N, 19}},
      {"buttons of the caller's own", "+-", 0, nullptr, kOwnButtons, 0, {}, 905, 605, {18, N, 18}},
      {"default place unused with own buttons", "+-", 0, nullptr, kOwnButtons, 0, {}, 510, 380, {N, N, N}},
  };
  for (const Case& c : cases)
    for (int mode = 0; mode < kModes; ++mode) {
      SCOPED_TRACE(std::string(c.name) + ", mode " + std::to_string(mode));
      MenuInputRig rig(mode);
      // The move comes first in the same poll, so the frame's keys and wheel act with the mouse
      // already in place.
      Messages frame = {MoveTo(c.x, c.y)};
      frame.insert(frame.end(), c.frame.begin(), c.frame.end());
      rig.Poll(frame);
      EXPECT_EQ(FindHoveredOptionPtrs(c.keys, kPickRows, kPickTexts, 46, c.panelSet, c.corners, c.buttons, c.mouseOnly),
                c.expected[mode]);
    }
}

// Ten bytes at 8 pixels, an offset of 20 and 8 more make the row 108 wide, so x 107 is the last
// hit and 108 misses.
TEST(FindHoveredOption, FixedTextsMeasureTheirBytes) {
  MenuInputRig rig(0);
  const RowText texts[MenuRowCount] = {"", "ABCDEFGHIJ"};
  const RowPos rows[MenuRowCount] = {{-1, -1}, {0, 0}, {-1, -1}, {-1, -1}, {-1, -1},
                                     {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
  rig.Poll({MoveTo(80 + 20 + 7, 5)});
  EXPECT_EQ(FindHoveredOption("1", rows, texts, 20, 0, nullptr), 1);
  rig.Poll({MoveTo(80 + 20 + 8, 5)});
  EXPECT_EQ(FindHoveredOption("1", rows, texts, 20, 0, nullptr), N);
}

// The point lies 10 pixels inside the fifth panel of set 1, whose left edge is 16 + 200 * 4 = 816.
// Set 2 has no panel there and gives nothing, and mode 1 ignores the mouse.
TEST(FindHoveredMemberPanel, MouseModesOnly) {
  for (int mode = 0; mode < kModes; ++mode) {
    MenuInputRig rig(mode);
    rig.Poll({MoveTo(16 + 200 * 4 + 10, 496 + 10)});
    EXPECT_EQ(FindHoveredMemberPanel("12345", 1), mode == 1 ? N : 5) << mode;
    EXPECT_EQ(FindHoveredMemberPanel("12345", 2), N) << mode;
  }
}

}  // namespace
}  // namespace menutest
