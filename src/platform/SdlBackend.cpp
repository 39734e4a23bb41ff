#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/Backend.h"
#include "platform/SdlKeys.h"

namespace plat {

namespace {

bool WantWindowed() {
  const char* v = std::getenv("ORV_WINDOWED");
  return v != nullptr && *v != '\0' && std::strcmp(v, "0") != 0;
}

class SdlBackend final : public Backend {
 public:
  bool Open(const char* title, int width, int height) override {
    width_ = width;
    height_ = height;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // sharp scaling
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    // Full screen keeps the desktop's own mode; the picture is scaled.
    const Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI |
                         (WantWindowed() ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_FULLSCREEN_DESKTOP);
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, flags);
    if (window_ == nullptr) return Fail();
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) return Fail();
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture_ == nullptr) return Fail();
    SDL_RenderSetLogicalSize(renderer_, width, height);
    UpdateScaling();
    SDL_StopTextInput();
    start_ = SDL_GetTicks64();
    return true;
  }

  void Close() override {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  void Show() override {
    if (window_ != nullptr) SDL_ShowWindow(window_);
  }
  void Hide() override {
    if (window_ != nullptr) SDL_HideWindow(window_);
  }
  void ShowCursor(bool show) override { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

  std::uint32_t Milliseconds() override { return static_cast<std::uint32_t>(SDL_GetTicks64()); }

  void Idle(std::uint32_t ms) override {
    // Sleep through most of the wait, then spin the last millisecond.
    if (ms > 2) SDL_Delay(ms - 2);
  }

  void Pump(std::deque<Event>& queue) override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e, queue);
  }

  void Present(const std::uint16_t* pixels, int pitch) override {
    if (renderer_ == nullptr) return;
    SDL_UpdateTexture(texture_, nullptr, pixels, pitch * 2);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

  void StartText() override { SDL_StartTextInput(); }
  void StopText() override { SDL_StopTextInput(); }

 private:
  bool Fail() {
    Close();
    return false;
  }

  // Integer scale factors when the output holds the picture at least once;
  // otherwise the largest fractional fit. Letterboxed either way.
  void UpdateScaling() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return;
    SDL_RenderSetIntegerScale(renderer_, (w >= width_ && h >= height_) ? SDL_TRUE : SDL_FALSE);
  }

  void Translate(const SDL_Event& e, std::deque<Event>& queue) {
    Event out;
    out.time = static_cast<std::uint32_t>(e.common.timestamp);
    switch (e.type) {
      case SDL_QUIT:
        out.kind = EventKind::Close;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.kind = EventKind::Activate;
            out.active = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            out.kind = EventKind::Activate;
            out.active = false;
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            out.kind = EventKind::Activate;
            out.minimized = true;
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdateScaling();
            return;
          default:
            return;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        out.kind = e.type == SDL_KEYDOWN ? EventKind::KeyDown : EventKind::KeyUp;
        out.vk = VirtualKeyOf(e.key.keysym.scancode);
        if (e.key.repeat != 0 && out.kind == EventKind::KeyDown) return;
        break;
      case SDL_MOUSEMOTION:
        out.kind = EventKind::MouseMove;
        out.x = e.motion.x;
        out.y = e.motion.y;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        out.kind = e.type == SDL_MOUSEBUTTONUP ? EventKind::MouseUp
                   : e.button.clicks == 2      ? EventKind::MouseDoubleClick
                                               : EventKind::MouseDown;
        out.vk = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 2 : 4;
        out.x = e.button.x;
        out.y = e.button.y;
        break;
      case SDL_MOUSEWHEEL:
        out.kind = EventKind::Wheel;
        out.wheel = (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y) * 120;
        if (out.wheel == 0) return;
        break;
      case SDL_TEXTEDITING:
        out.kind = EventKind::TextEditing;
        out.text = e.edit.text;
        break;
      case SDL_TEXTINPUT:
        out.kind = EventKind::TextInput;
        out.text = e.text.text;
        break;
      default:
        return;
    }
    if (out.x < 0) out.x = 0;
    if (out.y < 0) out.y = 0;
    if (out.x >= width_) out.x = width_ - 1;
    if (out.y >= height_) out.y = height_ - 1;
    queue.push_back(std::move(out));
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  Uint64 start_ = 0;
};

}  // namespace

Backend* MakeSdlBackend() { return new SdlBackend; }

}  // namespace plat
