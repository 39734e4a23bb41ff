#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/HeadlessScript.h"
#include "platform/PointerTracker.h"
#include "platform/PngWriter.h"

namespace plat {

HeadlessState& Headless() {
  static HeadlessState state;
  return state;
}

namespace {

void WriteWhole(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

class HeadlessBackend final : public Backend {
 public:
  bool Open(const char*, int, int) override {
    ConfigureHeadlessFromEnvironment();
    return true;
  }
  void Close() override {}
  void Show() override {}
  void Hide() override {}
  void ShowCursor(bool) override {}
  std::uint32_t Milliseconds() override { return Headless().virtualMs; }
  void Idle(std::uint32_t ms) override { Headless().virtualMs += ms == 0 ? 1 : ms; }

  void Pump(std::deque<Event>& queue) override {
    HeadlessState& h = Headless();
    while (!h.script.empty() && h.script.front().frame <= h.framesPresented) {
      Event e = std::move(h.script.front().event);
      h.script.pop_front();
      e.time = h.virtualMs;
      switch (e.kind) {
        case EventKind::MouseMove:
          // An absolute pointer: the system pointer is placed there.
          MovePointer({e.x, e.y}, {}, queue);
          continue;
        case EventKind::MouseMotion:
          MovePointer({system_.x + e.x, system_.y + e.y}, {{e.x, e.y}}, queue);
          continue;
        case EventKind::MouseDown:
        case EventKind::MouseUp:
        case EventKind::MouseDoubleClick:
          // Without a position: where the cursor is by then.
          if (e.x < 0 || e.y < 0) {
            e.x = cursor_.Cursor().x;
            e.y = cursor_.Cursor().y;
          }
          e.x = std::min(e.x, ScreenWidth - 1);
          e.y = std::min(e.y, ScreenHeight - 1);
          break;
        case EventKind::Activate:
          focused_ = e.active && !e.minimized;
          UpdatePointerMode();
          break;
        default:
          break;
      }
      queue.push_back(std::move(e));
    }
    if (h.frameLimit > 0 && h.framesPresented >= h.frameLimit && !limitReached_) {
      limitReached_ = true;
      Event e;
      e.kind = EventKind::Close;
      queue.push_back(e);
    }
  }

  void Present(const std::uint16_t* pixels, int pitch, bool) override {
    HeadlessState& h = Headless();
    if (h.frameHook) h.frameHook(h.framesPresented, pixels, pitch);
  }
  void StartText() override {}
  void StopText() override {}

  // The headless window is a full-screen one: with a pointer speed that needs
  // it and the focus, the pointer is followed as the SDL backend follows it.
  void ApplyPointerSpeed(const PointerSpeed& speed) override {
    cursor_.SetSpeed(speed);
    UpdatePointerMode();
  }

 private:
  void UpdatePointerMode() {
    const bool wanted = cursor_.WantsRelative(true, focused_);
    if (wanted == relative_) return;
    relative_ = wanted;
    if (relative_) cursor_.Restart(system_, ScreenWidth, ScreenHeight, system_);
    else system_ = cursor_.Cursor();  // the system pointer comes back where the cursor is
  }

  // The system pointer moves to `to` (a scripted pointer stays inside the
  // picture); `motions`: what a mouse reported of it.
  void MovePointer(PointerPoint to, const std::vector<PointerPoint>& motions, std::deque<Event>& queue) {
    system_ = {std::clamp(to.x, 0, ScreenWidth - 1), std::clamp(to.y, 0, ScreenHeight - 1)};
    if (relative_) cursor_.Follow(motions, system_, system_, false);
    else cursor_.Place(system_);
    Event e;
    e.kind = EventKind::MouseMove;
    e.time = Headless().virtualMs;
    e.x = cursor_.Cursor().x;
    e.y = cursor_.Cursor().y;
    queue.push_back(std::move(e));
  }

  bool limitReached_ = false;
  bool focused_ = true;
  bool relative_ = false;
  PointerPoint system_;
  PointerTracker cursor_{ScreenWidth, ScreenHeight};
};

}  // namespace

Backend* MakeHeadlessBackend() { return new HeadlessBackend; }

void ConfigureHeadlessFromEnvironment() {
  HeadlessState& h = Headless();
  if (const char* frames = std::getenv("ORV_HEADLESS_FRAMES")) h.frameLimit = std::atoi(frames);
  if (const char* scriptPath = std::getenv("ORV_HEADLESS_SCRIPT")) {
    std::ifstream in(scriptPath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (!in || !LoadInputScript(text.str(), error))
      std::fprintf(stderr, "input script %s: %s\n", scriptPath, in ? error.c_str() : "cannot be read");
  }
  if (const char* shots = std::getenv("ORV_HEADLESS_SHOTS")) {
    // "FRAME:FILE;FRAME:FILE": the frame with that number (0 = the first
    // frame presented) is written as PNG.
    auto wanted = std::make_shared<std::map<int, std::string>>();
    std::stringstream list(shots);
    std::string item;
    while (std::getline(list, item, ';')) {
      const std::size_t colon = item.find(':');
      if (colon == std::string::npos) continue;
      (*wanted)[std::atoi(item.substr(0, colon).c_str())] = item.substr(colon + 1);
    }
    // The descriptor (ORV_HEADLESS_SHOT_STATUS) that is told of each frame
    // written ("<frame> written") or not ("<frame> not written: <reason>"),
    // so that a run tells a frame never reached from a picture that could
    // not be written; -1 none. It is no file, so neither a full disk nor
    // the limits on files keep the word from getting through.
    int status = -1;
    if (const char* fd = std::getenv("ORV_HEADLESS_SHOT_STATUS")) {
      status = std::atoi(fd);
      if (status <= STDERR_FILENO || ::fcntl(status, F_SETFD, FD_CLOEXEC) != 0) status = -1;
    }
    if (!wanted->empty()) {
      h.frameHook = [wanted, status](int frame, const std::uint16_t* pixels, int pitch) {
        auto it = wanted->find(frame);
        if (it == wanted->end()) return;
        std::string said = std::to_string(frame);
        if (WritePng565(it->second, pixels, ScreenWidth, ScreenHeight, pitch)) {
          said += " written\n";
        } else {
          const std::string why = std::strerror(errno);
          // No half-written picture is left to pass for the frame.
          std::remove(it->second.c_str());
          std::fprintf(stderr, "cannot write %s: %s\n", it->second.c_str(), why.c_str());
          said += " not written: " + why + "\n";
        }
        if (status >= 0) WriteWhole(status, said);
      };
    }
  }
}

}  // namespace plat

namespace plat {
bool HeadlessNoEncounters() {
  return ActiveBackend() == BackendKind::Headless && std::getenv("ORV_HEADLESS_NO_ENCOUNTERS") != nullptr;
}

bool HeadlessSkipsPrologue() {
  return ActiveBackend() == BackendKind::Headless && std::getenv("ORV_HEADLESS_NEW_GAME") != nullptr &&
         std::getenv("ORV_HEADLESS_PROLOGUE") == nullptr;
}

const char* HeadlessNewGameText() {
  return ActiveBackend() == BackendKind::Headless ? std::getenv("ORV_HEADLESS_NEW_GAME") : nullptr;
}
}  // namespace plat
