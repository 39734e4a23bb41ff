#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/GpuProbe.h"
#include "platform/PictureFit.h"
#include "platform/PointerTracker.h"
#include "platform/SdlKeys.h"
#include "platform/SdlLibrary.h"
#include "platform/SharpScaler.h"
#include "platform/X11WindowSize.h"

namespace plat {

namespace {

// glGetString's name for the renderer's own name.
constexpr unsigned GlRendererName = 0x1F01;

// OpenGL drivers that draw on the processor (Mesa's names).
bool SoftwareRasterizer(const char* name) {
  if (name == nullptr) return false;
  for (const char* mark : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SWR"})
    if (std::strstr(name, mark) != nullptr) return true;
  return false;
}

// The shortest time between two looks at the window system's messages
// without a wait of the frame loop between them.
constexpr std::int64_t PumpIntervalMs = 4;

// How long after a window is shown the window manager's framing and placing
// of it are awaited (see SdlBackend::FitWhileFramed).
constexpr std::int64_t WindowFitMs = 2000;

bool WantWindowed() {
  const char* v = std::getenv("ORV_WINDOWED");
  return v != nullptr && *v != '\0' && std::strcmp(v, "0") != 0;
}

class SdlBackend final : public Backend {
 public:
  bool Open(const char* title, int width, int height) override {
    width_ = width;
    height_ = height;
    pointer_ = PointerTracker(width, height);
    sdl_ = LoadSdlLibrary();
    if (sdl_ == nullptr) {
      ReportProblem(std::string("cannot open the game's window: ") + SdlMissing);
      return false;
    }
    sdl_->SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // sharp scaling
    sdl_->SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    sdl_->SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Relative motion in the device's own counts: the game's pointer speed
    // is applied to those (see PointerTracker.h).
    sdl_->SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SCALING, "0");
    // A window surface is the system's own image of the window, not a
    // texture drawn by a renderer (see UseWindowSurface).
    sdl_->SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    fullScreen_ = !WantWindowed();
    if (sdl_->SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      ReportProblem(std::string("cannot open the game's window: ") + sdl_->SDL_GetError());
      return false;
    }
    // Full screen keeps the desktop's own mode; the picture is scaled. A
    // window starts at the picture's size, or smaller when the screen's
    // work area cannot hold that (see FitWindowInWorkArea).
    const Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI |
                         (fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_RESIZABLE);
    int windowX = SDL_WINDOWPOS_UNDEFINED, windowY = SDL_WINDOWPOS_UNDEFINED;
    int windowWidth = width, windowHeight = height;
    SDL_Rect area{0, 0, 0, 0};
    if (!fullScreen_ && sdl_->SDL_GetDisplayUsableBounds(0, &area) == 0 && area.w > 0 && area.h > 0 &&
        (area.w < width || area.h < height)) {
      const PictureFit fit = FitPicture(area.w, area.h, width, height);
      windowWidth = fit.width;
      windowHeight = fit.height;
      windowX = area.x + (area.w - windowWidth) / 2;
      windowY = area.y + (area.h - windowHeight) / 2;
    }
    window_ = sdl_->SDL_CreateWindow(title, windowX, windowY, windowWidth, windowHeight, flags);
    if (window_ == nullptr) return Fail();
    // Without a graphics processor the window surface comes at once, and no
    // OpenGL library is loaded.
    if (!GpuMayBeThere()) {
      if (!UseWindowSurface()) return Fail();
    } else {
      if (!OpenRenderer()) return Fail();
      if (RendererRunsOnProcessor() && !UseWindowSurface()) return Fail();
    }
    shown_.assign(static_cast<std::size_t>(width) * height, 0);
    stale_ = RowSpan{0, height};
    redraw_ = true;
    UpdateScaling();
    sdl_->SDL_StopTextInput();
    startNs_ = MonotonicNs();
    return true;
  }

  void Close() override {
    if (sdl_ == nullptr) return;
    if (relative_) sdl_->SDL_SetRelativeMouseMode(SDL_FALSE);
    relative_ = false;
    CloseRenderer();
    if (window_ != nullptr) sdl_->SDL_DestroyWindow(window_);
    window_ = nullptr;
    surface_ = nullptr;
    onSurface_ = false;
    sdl_->SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  void Show() override {
    if (window_ == nullptr) return;
    sdl_->SDL_ShowWindow(window_);
    if (fullScreen_) return;
    // The window manager frames and places the window after it is shown;
    // its frame's size comes with its first answers (see Translate).
    fitUntilMs_ = ElapsedMs() + WindowFitMs;
    FitWindowInWorkArea();
  }
  void Hide() override {
    if (window_ != nullptr) sdl_->SDL_HideWindow(window_);
  }
  void ShowCursor(bool show) override { sdl_->SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

  // The millisecond clock counts whole milliseconds of the monotonic clock
  // from the window's opening, so the frame loop's wait can end exactly when
  // the clock reaches the due millisecond: one precise sleep, no spinning.
  std::uint32_t Milliseconds() override { return static_cast<std::uint32_t>(ElapsedMs()); }

  void Idle(std::uint32_t ms) override {
    idledSincePump_ = true;
    if (ms == 0) return;
    const std::int64_t wake = startNs_ + (ElapsedMs() + static_cast<std::int64_t>(ms)) * 1'000'000;
    timespec until{};
    until.tv_sec = static_cast<time_t>(wake / 1'000'000'000);
    until.tv_nsec = static_cast<long>(wake % 1'000'000'000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
  }

  void Pump(std::deque<Event>& queue) override {
    // The window system is asked once a frame: again only after the frame
    // loop has waited, or when a frame took long. Asking costs system calls
    // even when nothing came, and what comes while a frame is drawn is
    // taken before the next one all the same.
    const std::int64_t now = ElapsedMs();
    if (!idledSincePump_ && now - pumpedAtMs_ < PumpIntervalMs) return;
    idledSincePump_ = false;
    pumpedAtMs_ = now;
    std::vector<SDL_Event> events;
    SDL_Event e;
    while (sdl_->SDL_PollEvent(&e)) events.push_back(e);
    // The whole batch as the mode was when it came (a focus change within it
    // ends the mode only for the next).
    const bool followed = relative_;
    const std::vector<PointerPoint> cursor = followed ? FollowPointer(events) : std::vector<PointerPoint>{};
    std::size_t motion = 0;
    for (const SDL_Event& taken : events) {
      if (followed && taken.type == SDL_MOUSEMOTION) {
        // Buttons between the motions happen where the cursor is by then.
        if (motion < cursor.size()) {
          pointer_.Place(cursor[motion]);
          QueueMotion(cursor[motion], queue);
        }
        ++motion;
        continue;
      }
      Translate(taken, queue);
    }
    // A pointer placed without motion (a warp noticed late).
    if (followed && motion == 0 && !cursor.empty()) QueueMotion(cursor.back(), queue);
  }

  void Present(const std::uint16_t* pixels, int pitch, bool changed) override {
    if (renderer_ == nullptr && !onSurface_) return;
    // An unchanged frame is not drawn again: an idle screen costs next to
    // nothing. A changed scene that still looks the same (an animation
    // between two like cells) is not uploaded either, and of a changed
    // picture only the rows that differ are (a cursor's animation changes a
    // few rows). The window system's requests to redraw, and changes of
    // size, draw it anyway.
    if (changed) {
      const RowSpan rows = ChangedRows(pixels, pitch);
      for (int y = rows.first; y < rows.end; ++y)
        std::memcpy(shown_.data() + static_cast<std::size_t>(y) * width_, pixels + static_cast<std::ptrdiff_t>(y) * pitch,
                    static_cast<std::size_t>(width_) * 2);
      if (rows.first < rows.end) {
        stale_.first = std::min(stale_.first, rows.first);
        stale_.end = std::max(stale_.end, rows.end);
        redraw_ = true;
      }
    }
    if (!redraw_) return;
    redraw_ = false;
    if (onSurface_) {
      PresentOnSurface();
      return;
    }
    if (stale_.first < stale_.end) {
      const SDL_Rect band{0, stale_.first, width_, stale_.end - stale_.first};
      sdl_->SDL_UpdateTexture(texture_, &band, shown_.data() + static_cast<std::size_t>(stale_.first) * width_,
                              width_ * 2);
      stale_ = RowSpan{height_, 0};
    }
    const SDL_Rect place{fit_.x, fit_.y, fit_.width, fit_.height};
    if (upscaled_ != nullptr) {
      // Nearest-neighbour up to the integer factor, then smoothly down.
      sdl_->SDL_SetRenderTarget(renderer_, upscaled_);
      sdl_->SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
      sdl_->SDL_SetRenderTarget(renderer_, nullptr);
    }
    sdl_->SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    sdl_->SDL_RenderClear(renderer_);
    sdl_->SDL_RenderCopy(renderer_, upscaled_ != nullptr ? upscaled_ : texture_, nullptr, &place);
    sdl_->SDL_RenderPresent(renderer_);
  }

  void StartText() override { sdl_->SDL_StartTextInput(); }
  void StopText() override { sdl_->SDL_StopTextInput(); }
  void CancelComposition() override { sdl_->SDL_ClearComposition(); }

  void ApplyPointerSpeed(const PointerSpeed& speed) override {
    pointer_.SetSpeed(speed);
    UpdatePointerMode();
  }

 private:
  using RowSpan = SharpScaler::Rows;  // rows of the picture

  // The renderer and the picture's texture; false when either cannot be made.
  bool OpenRenderer() {
    renderer_ = sdl_->SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ == nullptr) renderer_ = sdl_->SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) return false;
    texture_ = sdl_->SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    if (texture_ == nullptr) return false;
    sdl_->SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    return true;
  }

  void CloseRenderer() {
    if (upscaled_ != nullptr) sdl_->SDL_DestroyTexture(upscaled_);
    if (texture_ != nullptr) sdl_->SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) sdl_->SDL_DestroyRenderer(renderer_);
    upscaled_ = nullptr;
    texture_ = nullptr;
    renderer_ = nullptr;
  }

  bool GpuMayBeThere() const {
    const char* driver = sdl_->SDL_GetCurrentVideoDriver();
    return driver == nullptr || std::strcmp(driver, "x11") != 0 || XServerMayDrawOnGpu();
  }

  // A renderer that draws on the processor: SDL's own, or OpenGL through a
  // software driver. Either redraws and sends the whole window every frame.
  bool RendererRunsOnProcessor() const {
    SDL_RendererInfo info{};
    if (sdl_->SDL_GetRendererInfo(renderer_, &info) != 0) return false;
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0) return true;
    if (info.name == nullptr || std::strncmp(info.name, "opengl", 6) != 0) return false;
    // The renderer's context is the current one.
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(sdl_->SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr || sdl_->SDL_GL_GetCurrentContext() == nullptr) return false;
    return SoftwareRasterizer(reinterpret_cast<const char*>(getString(GlRendererName)));
  }

  // Presents through the window surface instead: the picture is scaled into
  // it here, only the rows that changed, and only those rows go to the
  // window system. Goes back to the renderer when the window has no
  // surface; false when neither can be had.
  bool UseWindowSurface() {
    CloseRenderer();
    surface_ = sdl_->SDL_GetWindowSurface(window_);
    onSurface_ = surface_ != nullptr;
    return onSurface_ || OpenRenderer();
  }

  void PresentOnSurface() {
    SDL_Surface* surface = sdl_->SDL_GetWindowSurface(window_);
    if (surface == nullptr) {
      redraw_ = true;  // tried again at the next frame
      return;
    }
    // A new surface (the window's size changed) is drawn whole.
    if (surface != surface_ || surface->w != scaler_.OutputWidth() || surface->h != scaler_.OutputHeight()) {
      surface_ = surface;
      UpdateScaling();
    }
    const bool whole = !surfaceDrawn_;
    const SharpScaler::Rows rows = whole ? SharpScaler::Rows{0, surface->h} : scaler_.OutputRowsOf(stale_);
    stale_ = RowSpan{height_, 0};
    if (!rows.Empty()) DrawOnSurface(*surface, rows, whole);
    surfaceDrawn_ = true;
    if (whole || rows.Empty()) {
      // Drawn whole, or asked for again by the window system.
      sdl_->SDL_UpdateWindowSurface(window_);
      return;
    }
    const PictureFit& fit = scaler_.Fit();
    const SDL_Rect band{fit.x, rows.first, fit.width, rows.end - rows.first};
    sdl_->SDL_UpdateWindowSurfaceRects(window_, &band, 1);
  }

  // `bars`: the black beside the picture too (the surface is new).
  void DrawOnSurface(SDL_Surface& surface, SharpScaler::Rows rows, bool bars) {
    if (SDL_MUSTLOCK(&surface) && sdl_->SDL_LockSurface(&surface) != 0) return;
    const SDL_PixelFormat& format = *surface.format;
    auto* pixels = static_cast<std::uint8_t*>(surface.pixels);
    if (format.BytesPerPixel == 4 && format.Rmask == 0xFF0000u && format.Gmask == 0x00FF00u &&
        format.Bmask == 0x0000FFu) {
      scaler_.Draw(shown_.data(), width_, reinterpret_cast<std::uint32_t*>(pixels), surface.pitch / 4, rows, bars);
    } else {
      // Another pixel format: drawn aside, then converted.
      const int count = rows.end - rows.first;
      converted_.resize(static_cast<std::size_t>(surface.w) * surface.h);
      scaler_.Draw(shown_.data(), width_, converted_.data(), surface.w, rows, bars);
      sdl_->SDL_ConvertPixels(surface.w, count, SDL_PIXELFORMAT_RGB888,
                              converted_.data() + static_cast<std::size_t>(rows.first) * surface.w, surface.w * 4,
                              format.format, pixels + static_cast<std::ptrdiff_t>(rows.first) * surface.pitch,
                              surface.pitch);
    }
    if (SDL_MUSTLOCK(&surface)) sdl_->SDL_UnlockSurface(&surface);
  }

  // The rows from the first to the last that differ from the frame on
  // screen; an empty span when none does.
  RowSpan ChangedRows(const std::uint16_t* pixels, int pitch) const {
    const auto differs = [&](int y) {
      return std::memcmp(shown_.data() + static_cast<std::size_t>(y) * width_,
                         pixels + static_cast<std::ptrdiff_t>(y) * pitch, static_cast<std::size_t>(width_) * 2) != 0;
    };
    RowSpan rows{0, height_};
    while (rows.first < rows.end && !differs(rows.first)) ++rows.first;
    while (rows.end > rows.first && !differs(rows.end - 1)) --rows.end;
    return rows;
  }

  static std::int64_t MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
  }
  std::int64_t ElapsedMs() const { return (MonotonicNs() - startNs_) / 1'000'000; }

  bool Fail() {
    ReportProblem(std::string("cannot open the game's window: ") + sdl_->SDL_GetError());
    Close();
    return false;
  }

  // A window whose frame (the window manager's borders and title bar, known
  // once it is shown) reaches past its screen's work area (the screen less
  // the panels) is placed in the middle of the area, and when it is larger
  // than the area holds it is first made as large as the area holds with the
  // picture's shape, its picture scaled to it. A window within the area
  // stays where the window manager put it.
  void FitWindowInWorkArea() {
    SDL_Rect area{0, 0, 0, 0};
    if (sdl_->SDL_GetDisplayUsableBounds(std::max(0, sdl_->SDL_GetWindowDisplayIndex(window_)), &area) != 0) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (sdl_->SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    const int roomWidth = area.w - left - right, roomHeight = area.h - top - bottom;
    if (roomWidth <= 0 || roomHeight <= 0) return;
    int x = 0, y = 0, w = 0, h = 0;
    sdl_->SDL_GetWindowPosition(window_, &x, &y);
    sdl_->SDL_GetWindowSize(window_, &w, &h);
    const bool fits = w <= roomWidth && h <= roomHeight;
    const bool inside = x - left >= area.x && y - top >= area.y && x + w + right <= area.x + area.w &&
                        y + h + bottom <= area.y + area.h;
    if (fits && inside) return;
    if (!fits) {
      const PictureFit fit = FitPicture(roomWidth, roomHeight, width_, height_);
      w = fit.width;
      h = fit.height;
      sdl_->SDL_SetWindowSize(window_, w, h);
    }
    sdl_->SDL_SetWindowPosition(window_, area.x + left + (roomWidth - w) / 2, area.y + top + (roomHeight - h) / 2);
    UpdateScaling();
    redraw_ = true;
  }

  // While the window manager frames and places a newly shown window, each
  // of its moves and sizes is checked against the work area; later moves are
  // the player's own.
  void FitWhileFramed() {
    if (fitUntilMs_ < 0) return;
    if (ElapsedMs() > fitUntilMs_) {
      fitUntilMs_ = -1;
      return;
    }
    FitWindowInWorkArea();
  }

  // The picture at the largest 4:3 size the output holds, letterboxed (see
  // PictureFit.h): pixel for pixel at an integer factor that fits exactly;
  // otherwise enlarged by the next integer factor into a target texture and
  // scaled smoothly from there (or straight down when the output is smaller).
  void UpdateScaling() {
    sdl_->SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
    if (onSurface_) {
      surface_ = sdl_->SDL_GetWindowSurface(window_);
      if (surface_ == nullptr) return;
      outputWidth_ = surface_->w;
      outputHeight_ = surface_->h;
      scaler_.Resize(outputWidth_, outputHeight_, width_, height_);
      fit_ = scaler_.Fit();
      surfaceDrawn_ = false;
      return;
    }
    int w = 0, h = 0;
    if (sdl_->SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return;
    outputWidth_ = w;
    outputHeight_ = h;
    fit_ = FitPicture(w, h, width_, height_);
    const int factor = fit_.exact ? 1 : fit_.upscale;
    if (upscaled_ != nullptr && upscaledFactor_ != factor) {
      sdl_->SDL_DestroyTexture(upscaled_);
      upscaled_ = nullptr;
    }
    if (factor > 1 && upscaled_ == nullptr) {
      upscaled_ = sdl_->SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, width_ * factor,
                                          height_ * factor);
      upscaledFactor_ = factor;
      if (upscaled_ != nullptr) sdl_->SDL_SetTextureScaleMode(upscaled_, SDL_ScaleModeLinear);
    }
    // Without a target texture, a smooth scale straight from the picture.
    sdl_->SDL_SetTextureScaleMode(texture_,
                                  fit_.exact || upscaled_ != nullptr ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  }

  // Window coordinates (which differ from output pixels on a high-density
  // display) to picture coordinates and back.
  void WindowToPicture(int wx, int wy, int& x, int& y) const {
    const int ox = windowWidth_ > 0 ? static_cast<int>(static_cast<long long>(wx) * outputWidth_ / windowWidth_) : wx;
    const int oy = windowHeight_ > 0 ? static_cast<int>(static_cast<long long>(wy) * outputHeight_ / windowHeight_) : wy;
    OutputToPicture(fit_, width_, height_, ox, oy, x, y);
  }
  void PictureToWindow(int x, int y, int& wx, int& wy) const {
    int ox = 0, oy = 0;
    PictureToOutput(fit_, width_, height_, x, y, ox, oy);
    wx = outputWidth_ > 0 ? static_cast<int>(static_cast<long long>(ox) * windowWidth_ / outputWidth_) : ox;
    wy = outputHeight_ > 0 ? static_cast<int>(static_cast<long long>(oy) * windowHeight_ / outputHeight_) : oy;
  }

  // The system pointer in the coordinates of its display (whose size is
  // returned) and in the picture.
  void SystemPointer(PointerPoint& screen, int& screenWidth, int& screenHeight, PointerPoint& picture) const {
    int gx = 0, gy = 0;
    sdl_->SDL_GetGlobalMouseState(&gx, &gy);
    SDL_Rect display{0, 0, 0, 0};
    sdl_->SDL_GetDisplayBounds(std::max(0, sdl_->SDL_GetWindowDisplayIndex(window_)), &display);
    screen = {gx - display.x, gy - display.y};
    screenWidth = display.w;
    screenHeight = display.h;
    int wx = 0, wy = 0;
    sdl_->SDL_GetWindowPosition(window_, &wx, &wy);
    WindowToPicture(gx - wx, gy - wy, picture.x, picture.y);
  }

  // Relative mode (see PointerTracker.h) only in full screen and while the
  // window has the focus: a window must let the pointer leave it. Ending the
  // mode puts the system pointer where the game's cursor is.
  void UpdatePointerMode() {
    const bool wanted = window_ != nullptr && pointer_.WantsRelative(fullScreen_, focused_);
    if (wanted == relative_) return;
    if (wanted) {
      // Start from where the pointer is now: it may have moved while another
      // program had the focus.
      PointerPoint screen, picture;
      int w = 0, h = 0;
      SystemPointer(screen, w, h, picture);
      pointer_.Restart(screen, w, h, picture);
      relative_ = sdl_->SDL_SetRelativeMouseMode(SDL_TRUE) == 0;
      return;
    }
    sdl_->SDL_SetRelativeMouseMode(SDL_FALSE);
    relative_ = false;
    if (!focused_) return;  // never move the pointer away from another program
    int x = 0, y = 0;
    PictureToWindow(pointer_.Cursor().x, pointer_.Cursor().y, x, y);
    sdl_->SDL_WarpMouseInWindow(window_, x, y);
  }

  // One batch of events in relative mode: where the cursor is after each
  // motion event (see PointerTracker::Follow).
  std::vector<PointerPoint> FollowPointer(const std::vector<SDL_Event>& events) {
    std::vector<PointerPoint> motions;
    bool touch = false;
    for (const SDL_Event& e : events) {
      if (e.type != SDL_MOUSEMOTION) continue;
      motions.push_back({e.motion.xrel, e.motion.yrel});
      touch = touch || e.motion.which == SDL_TOUCH_MOUSEID;
    }
    PointerPoint screen, picture;
    int w = 0, h = 0;
    SystemPointer(screen, w, h, picture);
    return pointer_.Follow(motions, screen, picture, touch);
  }

  void QueueMotion(PointerPoint at, std::deque<Event>& queue) {
    Event out;
    out.time = Milliseconds();
    out.kind = EventKind::MouseMove;
    out.x = at.x;
    out.y = at.y;
    queue.push_back(std::move(out));
  }

  static int ButtonCode(Uint8 button) {
    switch (button) {
      case SDL_BUTTON_LEFT: return 1;
      case SDL_BUTTON_RIGHT: return 2;
      case SDL_BUTTON_MIDDLE: return 4;
      case SDL_BUTTON_X1: return 5;
      case SDL_BUTTON_X2: return 6;
      default: return 0;
    }
  }

  void Translate(const SDL_Event& e, std::deque<Event>& queue) {
    Event out;
    out.time = Milliseconds();
    switch (e.type) {
      case SDL_QUIT:
        out.kind = EventKind::Close;
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        // The textures may have lost what they held.
        stale_ = RowSpan{0, height_};
        surfaceDrawn_ = false;
        redraw_ = true;
        return;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.kind = EventKind::Activate;
            out.active = true;
            focused_ = true;
            UpdatePointerMode();
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            out.kind = EventKind::Activate;
            out.active = false;
            focused_ = false;
            UpdatePointerMode();
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            out.kind = EventKind::Activate;
            out.minimized = true;
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The size SDL has taken may be one the window never got (see
            // X11WindowSize.h); then the true one follows at the next pump.
            MatchSdlToX11WindowSize(*sdl_, window_);
            UpdateScaling();
            redraw_ = true;
            FitWhileFramed();
            return;
          case SDL_WINDOWEVENT_MOVED:
            FitWhileFramed();
            return;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED:
            redraw_ = true;
            FitWhileFramed();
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
        WindowToPicture(e.motion.x, e.motion.y, out.x, out.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Every second press of a quick series is a double click, as the
        // system's double-click messages come.
        out.kind = e.type == SDL_MOUSEBUTTONUP ? EventKind::MouseUp
                   : e.button.clicks % 2 == 0  ? EventKind::MouseDoubleClick
                                               : EventKind::MouseDown;
        out.vk = ButtonCode(e.button.button);
        if (relative_) {
          out.x = pointer_.Cursor().x;
          out.y = pointer_.Cursor().y;
        } else {
          WindowToPicture(e.button.x, e.button.y, out.x, out.y);
        }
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
    if (out.kind == EventKind::MouseMove || out.kind == EventKind::MouseDown || out.kind == EventKind::MouseUp ||
        out.kind == EventKind::MouseDoubleClick)
      pointer_.Place({out.x, out.y});
    queue.push_back(std::move(out));
  }

  const SdlLibrary* sdl_ = nullptr;  // SDL2's functions, once Open has loaded them
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Texture* upscaled_ = nullptr;  // the picture enlarged by upscaledFactor_, or none
  bool onSurface_ = false;           // presenting through the window surface, without a renderer
  SDL_Surface* surface_ = nullptr;   // the window surface last drawn on
  bool surfaceDrawn_ = false;        // surface_ holds the whole of shown_
  SharpScaler scaler_;
  std::vector<std::uint32_t> converted_;  // the scaled picture, for a surface of another format
  int upscaledFactor_ = 1;
  std::vector<std::uint16_t> shown_;  // the frame on screen
  RowSpan stale_;                     // rows of shown_ the texture does not hold yet
  bool redraw_ = true;
  PictureFit fit_;
  int outputWidth_ = 0, outputHeight_ = 0;
  int windowWidth_ = 0, windowHeight_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool fullScreen_ = true;
  bool focused_ = false;
  bool relative_ = false;
  PointerTracker pointer_{ScreenWidth, ScreenHeight};  // the cursor in picture coordinates
  std::int64_t startNs_ = 0;
  std::int64_t fitUntilMs_ = -1;  // until when a shown window is kept in the work area (-1: no longer)
  std::int64_t pumpedAtMs_ = 0;  // when the window system was last asked for messages
  bool idledSincePump_ = true;    // the frame loop has waited since
};

}  // namespace

Backend* MakeSdlBackend() { return new SdlBackend; }

}  // namespace plat
