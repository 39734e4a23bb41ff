#pragma once
// Rigs of the menu tests: the input device fed through the window procedure
// with a control mode and a silent sound system whose started sounds are
// counted; and a whole headless display over the sample bitmaps, run frame
// by frame as the program runs it.

#include <memory>
#include <string>
#include <vector>

#include "support/GoldenFrame.h"
#include "engine/display/Screen.h"
#include "engine/input/InputDevice.h"
#include "engine/sound/SoundSystem.h"
#include "platform/Input.h"
#include "support/InputEvents.h"
#include "support/TempFolder.h"

struct SpriteHandle;

namespace menutest {

using events::DoubleClick;
using events::KeyDown;
using events::KeyUp;
using events::Keypad;
using events::MoveTo;
using events::Press;
using events::Release;
using events::Wheel;

inline constexpr int kLeft = 1;
inline constexpr int kRight = 2;
inline constexpr int kDownKey = 40;
inline constexpr int kUpKey = 38;

using Messages = std::vector<plat::Event>;

class MenuInputRig {
 public:
  explicit MenuInputRig(int controlMode);
  virtual ~MenuInputRig();
  MenuInputRig(const MenuInputRig&) = delete;
  MenuInputRig& operator=(const MenuInputRig&) = delete;

  // The messages arrive, then the frame's poll.
  void Poll(const Messages& messages);
  // How many times the choice sound was started; forgets them.
  int TakeChoiceSounds();

 private:
  InputDevice device_;
  SoundSystem sound_;
  int savedMode_;
};

// The edition's cell table over the sample bitmaps in a temporary working
// folder, the fonts, a headless window whose presented frames are kept.
class MenuScreenRig : public MenuInputRig {
 public:
  // `campArt`: the bitmaps also hold the cells only the camp's screens show.
  explicit MenuScreenRig(int controlMode, bool campArt = false);
  ~MenuScreenRig() override;

  // One frame of the program: messages, poll, tasks, render and present.
  void Frame(const Messages& messages = {});
  const std::string& LastFrameRgb() const { return lastFrame_.Rgb(); }

 private:
  TempFolder folder_;
  std::unique_ptr<Screen> screen_;
  FrameCapture lastFrame_;
};

// What a sprite shows (for checks of the kit's sprites).
struct SpriteLook {
  bool exists = false;
  bool image = false;
  int cell = 0;
  int x = 0, y = 0;
  unsigned priority = 0;
  std::string text;  // "" when none
  int textX = 0, textY = 0;
  int font = 0;
};
SpriteLook LookOf(const SpriteHandle* sprite);

}  // namespace menutest
