#include "platform/PointerTracker.h"

#include <algorithm>
#include <cstdlib>

namespace plat {

namespace {
// How far a mouse's counts and the system pointer's movement may differ: the
// desktop's own acceleration scales one against the other (slowed for small
// motions of a fine mouse, sped up for fast ones).
constexpr int kScaleTolerance = 8;
constexpr int kSlack = 16;

int Sign(int v) { return (v > 0) - (v < 0); }
}  // namespace

bool PointerTracker::WantsRelative(bool fullScreen, bool focused) const {
  return fullScreen && focused && !speed_.desktop && speed_.acceleration > 0;
}

PointerPoint PointerTracker::Clamped(int x, int y) const {
  return {std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1)};
}

void PointerTracker::Place(PointerPoint at) { cursor_ = Clamped(at.x, at.y); }

void PointerTracker::Restart(PointerPoint screen, int screenWidth, int screenHeight, PointerPoint picture) {
  pointer_ = screen;
  screenWidth_ = screenWidth;
  screenHeight_ = screenHeight;
  lastMotion_ = lastMove_ = PointerPoint{};
  Place(picture);
}

bool PointerTracker::AxisMatches(int r, int d, int at, int size) {
  if (r == 0) return std::abs(d) <= kSlack;
  // The pointer stops at the screen's edge while the mouse pushes on.
  const bool atEdge = r < 0 ? at <= 0 : at >= size - 1;
  if (d == 0) return atEdge || std::abs(r) <= kSlack;
  if (Sign(d) != Sign(r)) return false;
  if (std::abs(d) > kScaleTolerance * std::abs(r) + kSlack) return false;
  return atEdge || std::abs(r) <= kScaleTolerance * std::abs(d) + kSlack;
}

bool PointerTracker::Matches(PointerPoint r, PointerPoint d, PointerPoint at) const {
  return AxisMatches(r.x, d.x, at.x, screenWidth_) && AxisMatches(r.y, d.y, at.y, screenHeight_);
}

std::vector<PointerPoint> PointerTracker::Follow(const std::vector<PointerPoint>& motions, PointerPoint screen,
                                                 PointerPoint picture, bool absolute) {
  PointerPoint r;
  for (const PointerPoint& m : motions) {
    r.x += m.x;
    r.y += m.y;
  }
  const PointerPoint d{screen.x - pointer_.x, screen.y - pointer_.y};
  // Nothing reported and nothing moved: the last batch stays the last.
  if (motions.empty() && d == PointerPoint{} && !absolute) return {};
  pointer_ = screen;
  // A mouse's report and the pointer's movement may fall into two batches;
  // together they match again.
  const PointerPoint both{r.x + lastMotion_.x, r.y + lastMotion_.y};
  const PointerPoint moved{d.x + lastMove_.x, d.y + lastMove_.y};
  // The pointer moved with nothing reported: it was placed. So was one that
  // reports its new place as its motion (the system's test extension, which
  // remote desktops and scripting tools drive).
  const bool placedAsMotion = r == screen && !(r == PointerPoint{}) && !(r == d);
  const bool relative =
      !absolute && !motions.empty() && !placedAsMotion && (Matches(r, d, screen) || Matches(both, moved, screen));
  lastMotion_ = r;
  lastMove_ = d;

  std::vector<PointerPoint> after;
  if (!relative) {
    const PointerPoint before = cursor_;
    Place(picture);
    if (!motions.empty()) after.assign(motions.size(), cursor_);
    else if (!(cursor_ == before)) after.push_back(cursor_);
    return after;
  }
  for (const PointerPoint& m : motions) {
    int dx = m.x, dy = m.y;
    AcceleratePointerMotion(speed_, dx, dy);
    cursor_ = Clamped(cursor_.x + dx, cursor_.y + dy);
    after.push_back(cursor_);
  }
  return after;
}

}  // namespace plat
