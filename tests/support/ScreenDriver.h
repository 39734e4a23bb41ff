#pragma once
// Drives a camp screen task frame by frame: picks an option by its digit
// (keyboard modes) or by a click on its row (mouse mode), and runs frames
// until the screen's block says it ended.

#include "camp/screen/CampTitle.h"
#include "camp/screen/ScreenTaskBlock.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/SpriteHandle.h"
#include "engine/sound/SoundSystem.h"
#include "ui/hud/HudDraw.h"
#include "ui/caption/CaptionWindow.h"
#include "ui/items/ItemDetail.h"
#include "ui/lists/ListDrawers.h"
#include "support/MenuTestKit.h"

class ScreenDriver {
 public:
  // `campArt`: over the bitmaps of the cells only the camp's screens show
  // (their golden frames).
  explicit ScreenDriver(int mode, bool campArt = false) : rig_(mode, campArt), mode_(mode) {}
  // The screens' own sprites go with the display they were made on; so does
  // the camp's title, which a screen driven alone leaves up as it leaves it
  // to the camp it opened over.
  ~ScreenDriver() {
    KillAllTasks();
    RemoveCampTitle();
    CloseCaptionWindow();
    ClearListColumns();
    ClearSideColumn();
    ClearItemRows();
    DestroyHudMarkers();
  }
  ScreenDriver(const ScreenDriver&) = delete;
  ScreenDriver& operator=(const ScreenDriver&) = delete;
  // Option `digit` whose row frame stands at (x, y).
  void Pick(int digit, int x, int y) {
    using namespace menutest;
    if (mode_ == 0) {
      rig_.Frame({MoveTo(x + 14, y + 14), Press(kLeft, x + 14, y + 14)});
      rig_.Frame({Release(kLeft, x + 14, y + 14)});
    } else {
      rig_.Frame({KeyDown(Keypad(digit))});
      rig_.Frame({KeyUp(Keypad(digit))});
    }
    Frames(3);
  }
  void PressEnter() {
    using namespace menutest;
    rig_.Frame({KeyDown(13)});
    rig_.Frame({KeyUp(13)});
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Frame() {
    rig_.Frame();
    StopAllSounds();
  }
  // Frames until Running is 0 (at most `limit`).
  void RunWhile(const ScreenTaskBlock& block, int limit = 2000) {
    for (int i = 0; i < limit && block.Running; ++i) Frame();
  }
  int mode() const { return mode_; }
  menutest::MenuScreenRig& rig() { return rig_; }

 private:
  menutest::MenuScreenRig rig_;
  int mode_;
};
