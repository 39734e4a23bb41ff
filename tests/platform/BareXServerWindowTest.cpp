// The game's real window on an X server with no window manager (Xvfb): full
// screen, the window keeps the size it was made with, and the picture must be
// scaled and placed for that size, then follow the window when something
// else sizes it; a window too large for the screen's work area starts
// smaller. The server's own screen is read back from the frame buffer file
// Xvfb keeps (an XWD image).

#include <dlfcn.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/PictureFit.h"
#include "platform/Platform.h"
#include "support/VirtualDisplay.h"

namespace {
// Its own names: the tests of a folder are compiled together.
namespace bare_server {

constexpr int W = plat::ScreenWidth;
constexpr int H = plat::ScreenHeight;
constexpr char Title[] = "orv bare server test";

using xdisplay::FindOnPath;
using xdisplay::VirtualDisplay;

// Another client of the server moving and sizing the game's window, as a
// script of a kiosk might (Xlib's functions, taken from its library).
bool MoveGameWindow(const std::string& display, int x, int y, int width, int height) {
  void* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) return false;
  using Window = unsigned long;
  const auto open = reinterpret_cast<void* (*)(const char*)>(dlsym(lib, "XOpenDisplay"));
  const auto rootOf = reinterpret_cast<Window (*)(void*)>(dlsym(lib, "XDefaultRootWindow"));
  const auto tree = reinterpret_cast<int (*)(void*, Window, Window*, Window*, Window**, unsigned*)>(
      dlsym(lib, "XQueryTree"));
  const auto fetchName = reinterpret_cast<int (*)(void*, Window, char**)>(dlsym(lib, "XFetchName"));
  const auto moveResize =
      reinterpret_cast<int (*)(void*, Window, int, int, unsigned, unsigned)>(dlsym(lib, "XMoveResizeWindow"));
  const auto sync = reinterpret_cast<int (*)(void*, int)>(dlsym(lib, "XSync"));
  const auto release = reinterpret_cast<int (*)(void*)>(dlsym(lib, "XFree"));
  const auto close = reinterpret_cast<int (*)(void*)>(dlsym(lib, "XCloseDisplay"));
  bool moved = false;
  if (open != nullptr && rootOf != nullptr && tree != nullptr && fetchName != nullptr && moveResize != nullptr &&
      sync != nullptr && release != nullptr && close != nullptr) {
    if (void* server = open(display.c_str())) {
      Window root = 0, parent = 0, *children = nullptr;
      unsigned count = 0;
      if (tree(server, rootOf(server), &root, &parent, &children, &count) != 0) {
        for (unsigned i = 0; i < count; ++i) {
          char* name = nullptr;
          if (fetchName(server, children[i], &name) != 0 && name != nullptr) {
            if (std::strcmp(name, Title) == 0) moved = moveResize(server, children[i], x, y, width, height) != 0;
            release(name);
          }
        }
        if (children != nullptr) release(children);
      }
      sync(server, 0);
      close(server);
    }
  }
  dlclose(lib);
  return moved;
}

// Another client setting the screen's work area, as a desktop's panel does
// through its window manager (the root window's _NET_WORKAREA: x, y, width,
// height).
bool SetWorkArea(const std::string& display, int x, int y, int width, int height) {
  void* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) return false;
  using Window = unsigned long;
  using Atom = unsigned long;
  const auto open = reinterpret_cast<void* (*)(const char*)>(dlsym(lib, "XOpenDisplay"));
  const auto rootOf = reinterpret_cast<Window (*)(void*)>(dlsym(lib, "XDefaultRootWindow"));
  const auto atom = reinterpret_cast<Atom (*)(void*, const char*, int)>(dlsym(lib, "XInternAtom"));
  const auto change = reinterpret_cast<int (*)(void*, Window, Atom, Atom, int, int, const unsigned char*, int)>(
      dlsym(lib, "XChangeProperty"));
  const auto sync = reinterpret_cast<int (*)(void*, int)>(dlsym(lib, "XSync"));
  const auto close = reinterpret_cast<int (*)(void*)>(dlsym(lib, "XCloseDisplay"));
  bool set = false;
  if (open != nullptr && rootOf != nullptr && atom != nullptr && change != nullptr && sync != nullptr &&
      close != nullptr) {
    if (void* server = open(display.c_str())) {
      constexpr Atom kCardinal = 6;  // XA_CARDINAL
      constexpr int kReplace = 0;    // PropModeReplace
      const long area[4] = {x, y, width, height};  // format 32 travels as longs
      set = change(server, rootOf(server), atom(server, "_NET_WORKAREA", 0), kCardinal, 32, kReplace,
                   reinterpret_cast<const unsigned char*>(area), 4) != 0;
      sync(server, 0);
      close(server);
    }
  }
  dlclose(lib);
  return set;
}

// The test picture: grey, with a coloured block in each corner.
constexpr std::uint16_t Grey = 0x8410, Red = 0xF800, Green = 0x07E0, Blue = 0x001F, White = 0xFFFF;
constexpr int Block = 32;

std::vector<std::uint16_t> TestPicture() {
  std::vector<std::uint16_t> picture(static_cast<std::size_t>(W) * H, Grey);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const bool left = x < Block, right = x >= W - Block, top = y < Block, bottom = y >= H - Block;
      std::uint16_t& p = picture[static_cast<std::size_t>(y) * W + x];
      if (top && left) p = Red;
      if (top && right) p = Green;
      if (bottom && left) p = Blue;
      if (bottom && right) p = White;
    }
  return picture;
}

// Where the picture should stand on the screen in a window at (x, y) of
// this size, and what the screen shows there: the corner pixels of the
// fitted rectangle take the corners' colours, the pixels just outside it
// the window's black bars or the bare screen's black.
struct Placement {
  int x, y, width, height;
};

std::string Mismatch(const VirtualDisplay::Screen& screen, Placement window) {
  const plat::PictureFit fit = plat::FitPicture(window.width, window.height, W, H);
  const int left = window.x + fit.x, top = window.y + fit.y;
  const int right = left + fit.width - 1, bottom = top + fit.height - 1;
  struct Probe {
    int x, y;
    std::uint32_t colour;
  } probes[] = {
      {left, top, 0xFF0000},     {right, top, 0x00FF00},           {left, bottom, 0x0000FF},
      {right, bottom, 0xFFFFFF}, {(left + right) / 2, top, 0x848284},
      {left - 1, top, 0},        {right + 1, bottom, 0},           {left, top - 1, 0}, {right, bottom + 1, 0},
  };
  std::string wrong;
  for (const Probe& p : probes) {
    if (p.x < 0 || p.y < 0 || p.x >= screen.width || p.y >= screen.height) continue;
    if (screen.At(p.x, p.y) != p.colour) {
      char line[96];
      std::snprintf(line, sizeof line, " (%d,%d) is %06X, not %06X;", p.x, p.y, screen.At(p.x, p.y), p.colour);
      wrong += line;
    }
  }
  return wrong;
}

// Presents the picture and takes the window's messages until the screen
// shows it placed as expected, for up to about five seconds; the last
// mismatch otherwise.
std::string PresentUntilPlaced(const VirtualDisplay& server, const std::vector<std::uint16_t>& picture,
                               Placement window) {
  std::string wrong = "the screen could not be read";
  bool first = true;
  for (int attempt = 0; attempt < 250; ++attempt) {
    plat::Event taken;
    while (plat::TakeEvent(taken)) {
    }
    plat::PresentPixels(picture.data(), W, first);
    first = false;
    const VirtualDisplay::Screen screen = server.Read();
    if (screen.width > 0) wrong = Mismatch(screen, window);
    if (wrong.empty()) return wrong;
    usleep(20'000);
  }
  return wrong;
}

class SavedVariable {
 public:
  explicit SavedVariable(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) value_ = v;
  }
  ~SavedVariable() {
    if (value_)
      setenv(name_, value_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> value_;
};

TEST(BareXServerWindow, FullScreenPictureFitsTheWindowItHasAndFollowsItsSize) {
  const std::optional<std::string> xvfb = FindOnPath("Xvfb");
  ASSERT_TRUE(xvfb.has_value()) << "Xvfb is missing (scripts/setup-deps.sh installs it)";
  SavedVariable display("DISPLAY"), windowed("ORV_WINDOWED"), backend("ORV_BACKEND");
  unsetenv("ORV_WINDOWED");
  unsetenv("ORV_BACKEND");
  const std::vector<std::uint16_t> picture = TestPicture();
  for (const auto& [screenWidth, screenHeight] : {std::pair{1280, 800}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(screenWidth) + " x " + std::to_string(screenHeight));
    VirtualDisplay server(*xvfb, screenWidth, screenHeight);
    ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start";
    setenv("DISPLAY", server.Name().c_str(), 1);
    ASSERT_TRUE(plat::OpenWindow(Title, W, H));
    plat::ShowWindow();
    // No window manager makes the window cover the screen: it stays as it
    // was made, centred, and shows the picture pixel for pixel.
    const Placement made{(screenWidth - W) / 2, (screenHeight - H) / 2, W, H};
    EXPECT_EQ(PresentUntilPlaced(server, picture, made), "");
    // Sized by another client to the whole screen, then to a square: the
    // picture follows, letterboxed.
    for (const Placement& sized : {Placement{0, 0, screenWidth, screenHeight}, Placement{100, 40, 700, 700}}) {
      ASSERT_TRUE(MoveGameWindow(server.Name(), sized.x, sized.y, sized.width, sized.height));
      EXPECT_EQ(PresentUntilPlaced(server, picture, sized), "")
          << sized.x << "," << sized.y << " " << sized.width << " x " << sized.height;
    }
    plat::CloseWindow();
  }
}

// A window (ORV_WINDOWED) on a screen whose work area cannot hold the
// picture's 1024 x 768 starts as large as the area holds with the picture's
// shape, in the middle of the area, its picture scaled to it; one that the
// area holds keeps the picture's size, pixel for pixel.
TEST(BareXServerWindow, AWindowTooLargeForTheWorkAreaStartsSmallerWithItsPictureScaled) {
  const std::optional<std::string> xvfb = FindOnPath("Xvfb");
  ASSERT_TRUE(xvfb.has_value()) << "Xvfb is missing (scripts/setup-deps.sh installs it)";
  SavedVariable display("DISPLAY"), windowed("ORV_WINDOWED"), backend("ORV_BACKEND");
  setenv("ORV_WINDOWED", "1", 1);
  unsetenv("ORV_BACKEND");
  const std::vector<std::uint16_t> picture = TestPicture();
  struct Case {
    const char* name;
    int screenWidth, screenHeight;
    Placement workArea;  // width 0: none set
    Placement window;
  } cases[] = {
      {"a small screen", 800, 600, {0, 0, 0, 0}, {0, 0, 800, 600}},
      {"a panel under the work area", 1280, 800, {0, 0, 1280, 740}, {147, 0, 986, 740}},
      {"a panel left of it", 1280, 800, {200, 0, 1080, 800}, {228, 16, 1024, 768}},
      {"room enough", 1280, 800, {0, 0, 0, 0}, {128, 16, 1024, 768}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualDisplay server(*xvfb, c.screenWidth, c.screenHeight);
    ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start";
    setenv("DISPLAY", server.Name().c_str(), 1);
    if (c.workArea.width > 0) {
      ASSERT_TRUE(SetWorkArea(server.Name(), c.workArea.x, c.workArea.y, c.workArea.width, c.workArea.height));
    }
    ASSERT_TRUE(plat::OpenWindow(Title, W, H));
    plat::ShowWindow();
    EXPECT_EQ(PresentUntilPlaced(server, picture, c.window), "");
    plat::CloseWindow();
  }
}

}  // namespace bare_server
}  // namespace
