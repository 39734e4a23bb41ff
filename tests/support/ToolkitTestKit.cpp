/*
 * Sets up a display and an input and frame step for toolkit tests, and takes both down again. The
 * display writes its bitmaps into the working folder before it starts; the frame step sends events
 * through the platform queue to the input hook, then polls input and runs the tasks. Both share
 * one task scheduler, so ending either one ends the other's tasks too.
 */
#include "support/ToolkitTestKit.h"

#include "SampleData.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/CellTable.h"
#include "engine/display/Display.h"
#include "support/GoldenFrame.h"

namespace toolkit {

ToolkitDisplay::ToolkitDisplay(const std::vector<int>& deluxeCells) {
  if (!deluxeCells.empty()) {
    SampleTarget target;
    target.deluxe = IsDeluxe;
    target.out = folder.Path().string();
    target.sourceDir = std::string(ORV_TEST_SOURCE_DIR) + "/tools/sample-data";
    // Ids for which EditionCell gives a negative number are left out.
    for (const int cell : deluxeCells)
      if (EditionCell(cell) >= 0) target.onlyCells.push_back(EditionCell(cell));
    WriteSampleGraphics(target);
  }
  StartUpDisplay(screen);
}

// The tasks end while their sprites still exist: what they showed goes with
// them, before the display does.
ToolkitDisplay::~ToolkitDisplay() {
  KillAllTasks();
  ShutDownDisplay();
}

void ToolkitDisplay::Render() { RenderScene(screen); }

std::string ToolkitDisplay::RenderRgb() {
  Render();
  const Surface& target = DrawTarget(screen);
  return RgbOf(target.pixels.get(), target.pitch);
}

std::vector<int> MessageWindowCells() { return {0, 1, 2, 3, 4, 5, 6, 7, 8, 38471, 38479}; }
std::vector<int> MouseCursorCells() { return {3000, 2960, 2968, 2976, 2984, 2992, 2912, 2910}; }

ToolkitFrames::ToolkitFrames() {
  KillAllTasks();
  ResetTaskScheduler();
  SetInputDevice(&device);
  RegisterGameKeys();
}

ToolkitFrames::~ToolkitFrames() {
  KillAllTasks();
  // Numbers 1 to 6 are let go as mouse buttons, the rest as keys.
  for (int vk = 1; vk < 256; ++vk) InputMessageHook(vk <= 6 ? Release(vk, 0, 0) : KeyUp(vk));
  ClearKeys();
  ClearInputDevice();
}

void ToolkitFrames::Frame(const std::vector<plat::Event>& messages) {
  // Through the platform queue, which also notes the pointer position.
  for (const plat::Event& e : messages) {
    // The queue is emptied after each event, so the hook gets them one by one in the order given.
    plat::PostEvent(e);
    plat::Event taken;
    while (plat::TakeEvent(taken)) InputMessageHook(taken);
  }
  PollInput();
  RunTasks();
}

void ToolkitFrames::Frames(int n) {
  for (int i = 0; i < n; ++i) Frame();
}

void ToolkitFrames::Tap(int vk) {
  // Only the kind changes for a button; the number stays as KeyDown and KeyUp set it.
  plat::Event down = KeyDown(vk), up = KeyUp(vk);
  if (vk <= 6) {
    down.kind = plat::EventKind::MouseDown;
    up.kind = plat::EventKind::MouseUp;
  }
  Frame({down});
  Frame({up});
}

}  // namespace toolkit
