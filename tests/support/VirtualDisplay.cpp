/*
 * Runs an X server as a child process, reads its screen back from a file, and plays keys and
 * pointer moves on it. The constructor returns once the server has reported its display number or
 * closed its end of the pipe, and that name is what an XTestPlayer connects to. A failed start
 * leaves the name empty instead of throwing. The player must end before the display, whose
 * destructor stops the server and removes its folder.
 */
#include "support/VirtualDisplay.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

extern char** environ;

namespace xdisplay {

namespace {

// The image header holds its numbers most significant byte first: 00 00 03 20 gives 0x320, which
// is 800. The caller checks that at + 4 bytes exist.
std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// Xlib's and XTest's functions this kit calls.
using OpenDisplay = void* (*)(const char*);
using CloseDisplay = int (*)(void*);
using Flush = int (*)(void*);
using KeysymToKeycode = unsigned char (*)(void*, unsigned long);
using FakeKeyEvent = int (*)(void*, unsigned, int, unsigned long);
using FakeMotionEvent = int (*)(void*, int, int, int, unsigned long);
using QueryExtension = int (*)(void*, int*, int*, int*, int*);

// Gives null for a missing library as well as for a missing function, so callers can test the
// result alone.
template <typename F>
F Take(void* lib, const char* name) {
  return lib != nullptr ? reinterpret_cast<F>(dlsym(lib, name)) : nullptr;
}

}  // namespace

std::optional<std::string> FindOnPath(const char* name) {
  const char* path = std::getenv("PATH");
  std::string rest = path != nullptr ? path : "/usr/bin:/bin";
  while (!rest.empty()) {
    // "/a:/b" gives "/a" and leaves "/b"; with no colon left, substr takes the whole rest and the
    // loop ends after it. An empty entry between two colons stands for the working folder.
    const std::size_t colon = rest.find(':');
    const std::string folder = rest.substr(0, colon);
    rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
    const std::filesystem::path candidate = std::filesystem::path(folder) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return std::nullopt;
}

VirtualDisplay::VirtualDisplay(const std::string& program, int width, int height) {
  char folder[] = "/tmp/orv-xvfb-XXXXXX";
  if (mkdtemp(folder) == nullptr) return;
  folder_ = folder;
  int ready[2];
  if (pipe(ready) != 0) return;
  // A descriptor made by pipe stays open across the spawn, so the server can write to it under
  // this same number.
  const std::string fd = std::to_string(ready[1]);
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::vector<std::string> args = {program,  "-displayfd", fd,          "-screen", "0",        screen,
                                   "-fbdir", folder_,      "-nolisten", "tcp",     "-noreset"};
  std::vector<char*> argv;
  // argv points into the strings of args, which must not change or go before the spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, ready[0]);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With this copy open, the read loop below would never see the end of the pipe if the server
  // quit without a number.
  close(ready[1]);
  if (spawned != 0) {
    pid_ = 0;
    close(ready[0]);
    return;
  }
  // The server writes its display number once it takes connections.
  std::string number;
  char c = 0;
  while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
  close(ready[0]);
  if (!number.empty()) name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
  if (pid_ > 0) {
    // Waiting after the signal reaps the child and makes sure that the server has ended before its
    // screen file is deleted.
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  std::error_code error;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, error);
}

VirtualDisplay::Screen VirtualDisplay::Read() const {
  std::ifstream in(folder_ + "/Xvfb_screen0", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Screen screen;
  // A missing or unfinished file ends here as an empty screen; the header fields read below reach
  // up to byte 80.
  if (bytes.size() < 100) return screen;
  const std::uint32_t headerSize = BigEndian32(bytes, 0), width = BigEndian32(bytes, 16),
                      height = BigEndian32(bytes, 20), bitsPerPixel = BigEndian32(bytes, 44),
                      lineBytes = BigEndian32(bytes, 48), colours = BigEndian32(bytes, 76);
  // A header of 160 bytes with 256 colours puts the first pixel at 160 + 3072 = 3232.
  const std::size_t start = headerSize + std::size_t{colours} * 12;  // each colour map entry: 12 bytes
  if (bitsPerPixel != 32 || bytes.size() < start + std::size_t{lineBytes} * height) return screen;
  screen.width = static_cast<int>(width);
  screen.height = static_cast<int>(height);
  screen.pixels.resize(std::size_t{width} * height);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      // Rows are lineBytes apart, which may be more than width * 4. The bytes 33 22 11 give
      // 0x112233; the fourth is ignored.
      const std::size_t at = start + std::size_t{y} * lineBytes + std::size_t{x} * 4;  // least significant first
      screen.pixels[std::size_t{y} * width + x] = static_cast<unsigned char>(bytes[at]) |
                                                  static_cast<unsigned char>(bytes[at + 1]) << 8 |
                                                  static_cast<unsigned char>(bytes[at + 2]) << 16;
    }
  return screen;
}

XTestPlayer::XTestPlayer(const std::string& display) {
  x11_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  xtst_ = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
  const auto open = Take<OpenDisplay>(x11_, "XOpenDisplay");
  const auto query = Take<QueryExtension>(xtst_, "XTestQueryExtension");
  if (open == nullptr || query == nullptr) return;
  server_ = open(display.c_str());
  int event = 0, error = 0, major = 0, minor = 0;
  // A server without the XTest extension is closed again, so Ready() is false and the calls below
  // do nothing.
  if (server_ != nullptr && query(server_, &event, &error, &major, &minor) == 0) {
    Take<CloseDisplay>(x11_, "XCloseDisplay")(server_);
    server_ = nullptr;
  }
}

XTestPlayer::~XTestPlayer() {
  // The connection is closed while the library holding XCloseDisplay is still loaded.
  if (server_ != nullptr) Take<CloseDisplay>(x11_, "XCloseDisplay")(server_);
  if (xtst_ != nullptr) dlclose(xtst_);
  if (x11_ != nullptr) dlclose(x11_);
}

void XTestPlayer::Key(unsigned long keysym, bool down) {
  if (server_ == nullptr) return;
  // Events carry the server's key codes, not keysyms, so the code is looked up on this display.
  const unsigned char code = Take<KeysymToKeycode>(x11_, "XKeysymToKeycode")(server_, keysym);
  Take<FakeKeyEvent>(xtst_, "XTestFakeKeyEvent")(server_, code, down ? 1 : 0, 0);
  // Xlib buffers requests; without the flush the event could stay unsent.
  Take<Flush>(x11_, "XFlush")(server_);
}

void XTestPlayer::MovePointer(int x, int y) {
  if (server_ == nullptr) return;
  // The 0 before x is the screen number, the last one the delay.
  Take<FakeMotionEvent>(xtst_, "XTestFakeMotionEvent")(server_, 0, x, y, 0);
  Take<Flush>(x11_, "XFlush")(server_);
}

}  // namespace xdisplay
