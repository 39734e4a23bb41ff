#pragma once
// Internal to the platform layer: what each backend provides.

#include <cstdint>
#include <deque>

#include "platform/Input.h"
#include "platform/Platform.h"

namespace plat {

class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool Open(const char* title, int width, int height) = 0;
  virtual void Close() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void ShowCursor(bool show) = 0;
  virtual std::uint32_t Milliseconds() = 0;
  virtual void Idle(std::uint32_t ms) = 0;
  // Moves newly arrived messages into `queue`.
  virtual void Pump(std::deque<Event>& queue) = 0;
  // `changed` false: the same pixels as the last call.
  virtual void Present(const std::uint16_t* pixels, int pitch, bool changed) = 0;
  virtual void StartText() = 0;
  virtual void StopText() = 0;
  // Input additions; a backend without a real pointer or input method
  // ignores them.
  virtual void ApplyPointerSpeed(const PointerSpeed&) {}
  virtual void CancelComposition() {}
};

// The open backend, or none.
Backend* CurrentBackend();

Backend* MakeSdlBackend();
Backend* MakeHeadlessBackend();

// Headless configuration shared with the scripting front (HeadlessScript.cpp).
struct HeadlessState {
  std::uint32_t virtualMs = 0;
  int framesPresented = 0;
  int frameLimit = 0;
  struct Scheduled {
    int frame;
    Event event;
  };
  std::deque<Scheduled> script;
  FrameHook frameHook;
};
HeadlessState& Headless();

// Reads ORV_HEADLESS_SCRIPT, ORV_HEADLESS_FRAMES and ORV_HEADLESS_SHOTS.
void ConfigureHeadlessFromEnvironment();

// Mouse position as last reported by the backend, in picture coordinates.
void NoteMousePosition(int x, int y);

// Keeps the down state of keys and buttons from a message being taken.
void NoteInputEvent(const Event& e);
// Forgets every key and button state (the window is gone).
void ResetInputState();

}  // namespace plat
