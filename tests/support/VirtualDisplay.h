#pragma once
// A virtual X display for the tests of the game's real window: an Xvfb of
// its own (a free display number, chosen by the server), with no window
// manager, its screen kept in a file the tests read back (an XWD image), and
// a player at its keys and pointer (the XTest extension, as a person's key
// presses come: the server's own key events).

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace xdisplay {

// The program `name` found on PATH.
std::optional<std::string> FindOnPath(const char* name);

class VirtualDisplay {
 public:
  VirtualDisplay(const std::string& program, int width, int height);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // ":N", empty when the server did not start.
  const std::string& Name() const { return name_; }

  // The screen as 0xRRGGBB, row by row; empty when it cannot be read.
  struct Screen {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  };
  Screen Read() const;

 private:
  std::string folder_;
  std::string name_;
  pid_t pid_ = 0;
};

// Key presses and pointer moves on a display, as the server's own input
// (libX11 and libXtst taken when it is made).
class XTestPlayer {
 public:
  explicit XTestPlayer(const std::string& display);
  ~XTestPlayer();
  XTestPlayer(const XTestPlayer&) = delete;
  XTestPlayer& operator=(const XTestPlayer&) = delete;

  // False when the libraries, the display or the extension are missing.
  bool Ready() const { return server_ != nullptr; }
  // The key of an X keysym (0xff0d Return, 0xffb0-0xffb9 the keypad's
  // digits, 0xffc2 F5) goes down or up.
  void Key(unsigned long keysym, bool down);
  void MovePointer(int x, int y);

 private:
  void* x11_ = nullptr;
  void* xtst_ = nullptr;
  void* server_ = nullptr;
};

inline constexpr unsigned long KeysymReturn = 0xff0d;
constexpr unsigned long KeysymKeypad(int digit) { return 0xffb0 + static_cast<unsigned long>(digit); }
inline constexpr unsigned long KeysymF5 = 0xffc2;

}  // namespace xdisplay
