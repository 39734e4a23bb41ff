#pragma once
// A headless display over the sample bitmaps of the status display's cells
// (backgrounds, caption tiles, labels, icons, cursors, gauges and the
// portraits of picture kinds 10-19), with the menu kit's input rig, run
// frame by frame as the program runs it.

#include <memory>
#include <string>

#include "support/GoldenFrame.h"
#include "engine/display/Screen.h"
#include "support/TempFolder.h"
#include "support/MenuTestKit.h"

namespace hudtest {

class HudScreenRig : public menutest::MenuInputRig {
 public:
  HudScreenRig();
  ~HudScreenRig() override;

  // Input poll, tasks, render and present.
  void Frame();
  const std::string& LastFrameRgb() const { return lastFrame_.Rgb(); }

 private:
  TempFolder folder_;
  std::unique_ptr<Screen> screen_;
  FrameCapture lastFrame_;
};

}  // namespace hudtest
