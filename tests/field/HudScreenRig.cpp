#include "field/HudScreenRig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/CellTable.h"
#include "engine/display/Display.h"
#include "support/GoldenFrame.h"
#include "platform/Platform.h"
#include "support/SampleGraphicsFolder.h"
#include "ui/pictures/PictureIds.h"

namespace hudtest {

namespace {

// The status display's cells: written once per test program.
std::vector<int> HudCells() {
  std::vector<int> cells;
  auto add = [&](int first, int last) {
    for (int cell = first; cell <= last; ++cell)
      if (EditionCell(cell) >= 0) cells.push_back(EditionCell(cell));
  };
  add(2921, 2927);    // backgrounds and caption tiles
  add(3015, 3057);    // state icons, command and equipment icons, labels
  add(38468, 38471);  // buff icons and the keyboard next cursor
  add(38479, 38479);  // the next cursor
  add(38512, 38513);  // morale gauge and marker
  for (int kind = 10; kind < 20; ++kind) {
    int cell = 0;
    if (GetKindPortraitId(kind, &cell) && cell > 0) add(cell, cell);
  }
  return cells;
}

const SampleGraphicsFolder& HudGraphics() {
  static const SampleGraphicsFolder folder("hud-graphics", HudCells());
  return folder;
}

}  // namespace

HudScreenRig::HudScreenRig() : MenuInputRig(1) {
  EXPECT_TRUE(HudGraphics().Written());
  std::filesystem::create_directory_symlink(HudGraphics().Graphic(), folder_.Path() / "GRAPHIC");
  setenv("ORV_BACKEND", "headless", 1);
  EXPECT_TRUE(plat::OpenWindow("hud", plat::ScreenWidth, plat::ScreenHeight));
  plat::SetFrameHook([this](int, const std::uint16_t* pixels, int pitch) { lastFrame_.Take(pixels, pitch); });
  screen_ = std::make_unique<Screen>();
  StartUpDisplay(*screen_);
  ResetTaskScheduler();
}

HudScreenRig::~HudScreenRig() {
  KillAllTasks();
  ShutDownDisplay();
  screen_.reset();
  plat::SetFrameHook(nullptr);
  plat::CloseWindow();
}

void HudScreenRig::Frame() {
  Poll({});
  RunTasks();
  PresentFrame();
}

}  // namespace hudtest
