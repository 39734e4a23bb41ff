#pragma once
// A small world for toolkit tests (message window, cursors, menus): the game's
// own cell table over sample bitmaps in a temporary game folder, the display
// with its 14 fonts, the input device fed with window messages, and a frame
// step that polls input and runs the tasks as the frame loop does.

#include <string>
#include <vector>

#include "engine/display/Screen.h"
#include "engine/input/InputDevice.h"
#include "platform/Platform.h"
#include "support/InputEvents.h"
#include "support/TempFolder.h"

namespace toolkit {

// The display. `deluxeCells`: cells (deluxe ids, as the code names them) whose
// bitmaps the sample writer puts into the game folder for this edition;
// empty: no bitmaps (tests that do not look at pictures).
struct ToolkitDisplay {
  explicit ToolkitDisplay(const std::vector<int>& deluxeCells = {});
  ~ToolkitDisplay();
  ToolkitDisplay(const ToolkitDisplay&) = delete;
  ToolkitDisplay& operator=(const ToolkitDisplay&) = delete;
  TempFolder folder;
  Screen screen;
  // Renders the scene (what a frame of the program does before it presents).
  void Render();
  // Renders the scene; the picture as 8-bit RGB bytes (for ExpectGolden).
  std::string RenderRgb();
};

// The cells of the message window: frames, tails and the next cursor.
std::vector<int> MessageWindowCells();
// The mouse cursor's cells.
std::vector<int> MouseCursorCells();

// The input device and the frame step. Leaves no task, key or button behind.
struct ToolkitFrames {
  ToolkitFrames();
  ~ToolkitFrames();
  ToolkitFrames(const ToolkitFrames&) = delete;
  ToolkitFrames& operator=(const ToolkitFrames&) = delete;
  // One frame: the messages arrive, input is polled, every task runs once.
  void Frame(const std::vector<plat::Event>& messages = {});
  void Frames(int n);
  // A key or button pressed in one frame and let go in the next: it counts
  // as pressed in the second frame. vk 1 is the left mouse button.
  void Tap(int vk);
  InputDevice device;
};

using events::KeyDown;
using events::KeyUp;
using events::MoveTo;
using events::Release;
inline constexpr int VkEnter = 13;
inline constexpr int VkLeftButton = 1;

}  // namespace toolkit
