/*
 * Forwards window, clock, cursor, text-input and present calls to a single backend object, which
 * OpenWindow creates and CloseWindow destroys, and keeps the event queue between that backend and
 * the game. Events enter the queue from the backend's Pump, PostEvent and PostQuit, and leave
 * through TakeEvent, which also updates the remembered mouse position and the input state.
 * Scripted events and the frame count live in the headless state instead.
 */
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>

#include "platform/Backend.h"
#include "platform/HeadlessScript.h"
#include "platform/Platform.h"

namespace plat {

namespace {
// Null means that no window is open; the forwarding calls test for this first.
std::unique_ptr<Backend> g_backend;
BackendKind g_kind = BackendKind::Headless;
std::deque<Event> g_queue;
int g_quitCode = 0;
int g_mouseX = 0;
int g_mouseY = 0;

Backend* Current() { return g_backend.get(); }

void PumpBackend() {
  if (Current() != nullptr) Current()->Pump(g_queue);
}
}  // namespace

Backend* CurrentBackend() { return Current(); }

// Unset or any value other than exactly "headless" gives SDL.
BackendKind ChosenBackend() {
  const char* name = std::getenv("ORV_BACKEND");
  if (name != nullptr && std::strcmp(name, "headless") == 0) return BackendKind::Headless;
  return BackendKind::Sdl;
}

bool OpenWindow(const char* title, int width, int height) {
  g_kind = ChosenBackend();
  g_backend.reset(g_kind == BackendKind::Headless ? MakeHeadlessBackend() : MakeSdlBackend());
  // A backend that fails to open is dropped, so WindowOpen answers false; g_kind still names the
  // one that was tried.
  if (!g_backend->Open(title, width, height)) {
    g_backend.reset();
    return false;
  }
  return true;
}

void ShowWindow() {
  if (Current() != nullptr) Current()->Show();
}
void HideWindow() {
  if (Current() != nullptr) Current()->Hide();
}
void CloseWindow() {
  if (Current() != nullptr) Current()->Close();
  g_backend.reset();
  // Events left from this window must not reach the next one. The quit code is kept, so QuitCode
  // still answers after closing.
  g_queue.clear();
  ResetInputState();
}
void ReportProblem(const std::string& line) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, line.c_str());
  std::fflush(stderr);
}

bool WindowOpen() { return Current() != nullptr; }
BackendKind ActiveBackend() { return g_kind; }

void ShowSystemCursor(bool show) {
  if (Current() != nullptr) Current()->ShowCursor(show);
}

std::uint32_t SystemMilliseconds() {
  if (Current() != nullptr) return Current()->Milliseconds();
  // Before a window exists: the host's monotonic clock.
  struct timespec ts {};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // The sum is made in 64 bits and only then cut to 32, which gives the wrap: 4294968 s is
  // 4294968000 ms and reads as 704.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                                    static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u);
}

std::uint64_t MonotonicMicroseconds() {
  struct timespec ts {};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000u;
}

void IdleUntilDue(std::uint32_t ms) {
  if (Current() != nullptr) Current()->Idle(ms);
}

bool PeekEvent() {
  // The backend is asked only once the queue has run dry, so events already waiting are taken
  // before it adds newer ones.
  if (g_queue.empty()) PumpBackend();
  return !g_queue.empty();
}

bool TakeEvent(Event& out) {
  if (g_queue.empty()) PumpBackend();
  if (g_queue.empty()) return false;
  out = std::move(g_queue.front());
  g_queue.pop_front();
  // The position is noted when the event is taken, not when it arrives, so MousePosition agrees
  // with the event being handled even if later moves are waiting.
  if (out.kind == EventKind::MouseMove || out.kind == EventKind::MouseDown || out.kind == EventKind::MouseUp ||
      out.kind == EventKind::MouseDoubleClick)
    NoteMousePosition(out.x, out.y);
  NoteInputEvent(out);
  return true;
}

void PostEvent(const Event& e) { g_queue.push_back(e); }

void PostQuit(int exitCode) {
  // The code is readable at once, before the Quit event has been taken.
  g_quitCode = exitCode;
  Event e;
  e.kind = EventKind::Quit;
  g_queue.push_back(e);
}

int QuitCode() { return g_quitCode; }

void NoteMousePosition(int x, int y) {
  g_mouseX = x;
  g_mouseY = y;
}

void MousePosition(int& x, int& y) {
  x = g_mouseX;
  y = g_mouseY;
}

void StartTextInput() {
  if (Current() != nullptr) Current()->StartText();
}
void StopTextInput() {
  if (Current() != nullptr) Current()->StopText();
}

void PresentPixels(const std::uint16_t* pixels, int pitch, bool changed) {
  if (Current() == nullptr) return;
  Current()->Present(pixels, pitch, changed);
  // Unchanged frames count too; calls without a backend do not.
  ++Headless().framesPresented;
}

void SetFrameHook(FrameHook hook) { Headless().frameHook = std::move(hook); }
int PresentedFrames() { return Headless().framesPresented; }

void ScriptEvent(int frame, const Event& e) {
  auto& script = Headless().script;
  // In order of frames, after the events already queued for the same frame.
  // A script arrives in order, so each of its events is appended.
  if (script.empty() || script.back().frame <= frame) {
    script.push_back(HeadlessState::Scheduled{frame, e});
    return;
  }
  // Finds the first event of a later frame: with frames 2, 5, 5, 9 waiting, a new 5 goes just
  // before the 9.
  const auto it = std::upper_bound(script.begin(), script.end(), frame,
                                   [](int f, const HeadlessState::Scheduled& s) { return f < s.frame; });
  script.insert(it, HeadlessState::Scheduled{frame, e});
}

// Here, not beside the parser: orv-run compiles the parser in alone, without
// the backends and their libraries.
bool LoadInputScript(const std::string& text, std::string& error) {
  std::vector<ScriptedEvent> items;
  // The whole text is parsed before anything is scheduled, so a script with an error adds no
  // events here.
  if (!ParseInputScript(text, items, error)) return false;
  for (const ScriptedEvent& item : items) ScriptEvent(item.frame, item.event);
  return true;
}


}  // namespace plat
