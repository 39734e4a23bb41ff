#pragma once
// A battle on an empty field with the input device fed through window
// messages: one input mode runs in a task, frame by frame, with the frames'
// messages (keys, clicks) that a test gives.

#include <functional>
#include <memory>
#include <vector>

#include "battle/BattleFixture.h"
#include "battle/input/CommandInput.h"
#include "battle/input/InputWidgets.h"
#include "engine/common/TaskScheduler.h"
#include "ui/hud/FieldHud.h"
#include "world/records/GameHeader.h"
#include "ui/common/GridTables.h"
#include "support/ToolkitTestKit.h"

namespace inputrig {

using Frame = std::vector<plat::Event>;
using Input = std::vector<Frame>;

// What Drive answers while the menu still waits.
inline constexpr int NoMode = -1;
inline constexpr int Left = 1;
inline constexpr int Right = 2;
using events::Keypad;

// Spell rows of the sample tables that the input tests cast, and the item
// kind and state of a scroll held in hand.
inline constexpr int FireRow = 0;    // 0xB0: "to" an opposing unit
inline constexpr int WardRow = 180;  // 0xD2: a placement cell
inline constexpr int ScrollKind = 5;
inline constexpr int HeldState = 16;

// A key pressed in one frame and let go in the next.
inline Input Tap(int vk) { return {{events::KeyDown(vk)}, {events::KeyUp(vk)}}; }
// The pointer moves onto the point, the button goes down, then up.
inline Input Click(int x, int y, int button = Left) {
  return {{events::MoveTo(x, y)}, {events::Press(button, x, y)}, {events::Release(button, x, y)}};
}
inline Input Hover(int x, int y) { return {{events::MoveTo(x, y)}}; }
inline Input operator+(Input a, const Input& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// A point on menu row r, on a cell's centre, on a party or opposing portrait.
inline GridPoint RowPoint(int row) { return {32 + 96 * row + 12, 616 + 12}; }
inline GridPoint CellPoint(int cell) { return CellMarkerPositions[static_cast<std::size_t>(cell)]; }
inline GridPoint PortraitPoint(int pos) { return {24 + 200 * (pos % 5) + 30, pos < 5 ? 668 + 20 : 28 + 20}; }
inline Input ClickRow(int row) { return Click(RowPoint(row).x, RowPoint(row).y); }
inline Input ClickCell(int cell, int button = Left) { return Click(CellPoint(cell).x, CellPoint(cell).y, button); }

class InputRig : public BattleFixture {
 public:
  void SetUp() override {
    BattleFixture::SetUp();
    frames = std::make_unique<toolkit::ToolkitFrames>();
    GameOptions& o = g_GameHeader.options;
    const std::uint8_t allOrders[8] = {1, 2, 3, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
      o.allOrderSlots[i] = allOrders[i];
      o.unitOrderSlots[i] = static_cast<std::uint8_t>(i + 1);
    }
    o.battleMessageSpeed = 2;
    savedMode_ = o.controlMode;
    savedHudA_ = HudModeA;
    savedHudB_ = HudModeB;
    g_CommandInput = CommandInputState{};
    SetCommandInputAutopilot(0);
    ResetInputWidgets();
  }
  void TearDown() override {
    frames.reset();
    ReleaseInputWidgets();
    g_GameHeader.options.controlMode = savedMode_;
    HudModeA = savedHudA_;
    HudModeB = savedHudB_;
    HideHudCaption();
    HideMemberMarker();
    HidePickMarker();
    BattleFixture::TearDown();
  }

  static void SetControlMode(int mode) { g_GameHeader.options.controlMode = static_cast<std::uint8_t>(mode); }

  // A party member (slots 0-4) or foe on a cell, listed.
  BattleUnit* Member(int k, int column, int row) {
    BattleUnit* u = Put(k, column, row);
    u->sourceIndex = k < FirstGroupSlot ? k : 0;
    return u;
  }

  // Runs one input mode with the frames' messages (after `leadFrames` frames
  // without any); the next mode, or NoMode while it still waits (it is then
  // ended, after `whileOpen` has looked at what it shows).
  int Drive(int mode, const Input& input, int settleFrames = 8, int leadFrames = 0,
            const std::function<void()>& whileOpen = nullptr) {
    struct Run {
      int mode;
      bool done;
    } run{mode, false};
    g_CommandInput.inputMode = mode;
    StartTask(
        [](std::uintptr_t a) {
          auto* r = reinterpret_cast<Run*>(a);
          RunInputMode(r->mode);
          r->done = true;
        },
        reinterpret_cast<std::uintptr_t>(&run));
    frames->Frame();
    for (int i = 0; i < leadFrames && !run.done; ++i) frames->Frame();
    for (const Frame& f : input) {
      if (run.done) break;
      frames->Frame(f);
    }
    for (int i = 0; i < settleFrames && !run.done; ++i) frames->Frame();
    if (!run.done) {
      if (whileOpen) whileOpen();
      KillAllTasks();
    }
    // Leave no key or button down for the next drive.
    for (int vk : {1, 2}) frames->Frame({events::Release(vk, 0, 0)});
    frames->Frame();
    return run.done ? g_CommandInput.inputMode : -1;
  }

  std::unique_ptr<toolkit::ToolkitFrames> frames;

 private:
  std::uint8_t savedMode_ = 0;
  std::int32_t savedHudA_ = 0, savedHudB_ = 0;
};

}  // namespace inputrig
