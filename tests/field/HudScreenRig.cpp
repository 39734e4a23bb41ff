#include "field/HudScreenRig.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "SampleData.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/CellTable.h"
#include "engine/display/Display.h"
#include "engine/display/GoldenFrame.h"
#include "platform/Platform.h"
#include "ui/pictures/PictureIds.h"

namespace hudtest {

namespace {

class HudGraphicsFolder {
 public:
  HudGraphicsFolder() {
    path_ = std::filesystem::temp_directory_path() /
            ("orv-hud-graphics-" + std::to_string(getpid()) + (IsDeluxe ? "-deluxe" : "-standard"));
    std::filesystem::remove_all(path_);
    SampleTarget target;
    target.deluxe = IsDeluxe;
    target.out = path_.string();
    target.sourceDir = std::string(ORV_TEST_SOURCE_DIR) + "/tools/sample-data";
    auto add = [&](int first, int last) {
      for (int cell = first; cell <= last; ++cell)
        if (EditionCell(cell) >= 0) target.onlyCells.push_back(EditionCell(cell));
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
    written_ = WriteSampleGraphics(target);
  }
  ~HudGraphicsFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  bool Written() const { return written_; }
  std::filesystem::path Graphic() const { return path_ / "GRAPHIC"; }

 private:
  std::filesystem::path path_;
  bool written_ = false;
};

const HudGraphicsFolder& HudGraphics() {
  static const HudGraphicsFolder folder;
  return folder;
}

}  // namespace

HudScreenRig::HudScreenRig() : MenuInputRig(1) {
  EXPECT_TRUE(HudGraphics().Written());
  std::filesystem::create_directory_symlink(HudGraphics().Graphic(), folder_.Path() / "GRAPHIC");
  setenv("ORV_BACKEND", "headless", 1);
  EXPECT_TRUE(plat::OpenWindow("hud", plat::ScreenWidth, plat::ScreenHeight));
  plat::SetFrameHook([this](int, const std::uint16_t* pixels, int pitch) { lastFrame_ = RgbOf(pixels, pitch); });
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
