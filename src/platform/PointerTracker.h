#pragma once
// Where the game's cursor is in full screen, from what the window system
// reports of the pointer. Used by both backends.
//
// The game's pointer speed works on a mouse's own motion, which the window
// system gives only in relative mode; the game then moves its cursor itself.
// Relative mode is used only while the speed changes the motion (an
// acceleration), in full screen, with the focus. Not every pointer is a
// mouse: tablets, touch screens, remote desktops and scripted pointers place
// the pointer at a position. In relative mode their reports arrive as
// motion that does not match the system pointer's own movement (counts of a
// tablet's resolution, or the position itself given as motion), or as no
// motion at all while the system pointer moves. Such reports are taken as
// the position they are: the cursor goes where the system pointer is. A
// mouse's reports match the system pointer's movement (within the
// desktop's own acceleration) and get the game's speed. The cursor and the
// system pointer part while a mouse moves (the speeds differ); an absolute
// report brings them together again.

#include <vector>

#include "platform/Input.h"

namespace plat {

struct PointerPoint {
  int x = 0;
  int y = 0;
  bool operator==(const PointerPoint&) const = default;
};

class PointerTracker {
 public:
  // `width` x `height`: the picture the cursor moves over.
  PointerTracker(int width, int height) : width_(width), height_(height) {}

  void SetSpeed(const PointerSpeed& speed) { speed_ = speed; }
  const PointerSpeed& Speed() const { return speed_; }
  // Relative reports are wanted: full screen, the focus, and a speed that
  // changes the motion.
  bool WantsRelative(bool fullScreen, bool focused) const;

  PointerPoint Cursor() const { return cursor_; }
  // An absolute report, or where relative mode starts: the cursor is there.
  void Place(PointerPoint at);
  // Relative mode starts or ends: the system pointer stands at `screen`
  // (the window system's coordinates, whose screen is `screenWidth` x
  // `screenHeight`) and the cursor at `picture`.
  void Restart(PointerPoint screen, int screenWidth, int screenHeight, PointerPoint picture);

  // In relative mode, one batch of reports (all that arrived since the
  // last): the motion of each relative report in order, where the system
  // pointer stands after them (`screen`, as for Restart, and `picture`, the
  // same place in the picture), and whether a report is known to come from
  // an absolute device (a touch screen). Answers the cursor after each
  // motion; with no motion, one entry when the cursor moved, none else.
  std::vector<PointerPoint> Follow(const std::vector<PointerPoint>& motions, PointerPoint screen, PointerPoint picture,
                                   bool absolute);

 private:
  // Motion `r` matches the system pointer's movement `d` (now at `at`) on
  // one axis: the pointer moved the same way by about as much, or it stands
  // at the edge `r` pushes against.
  static bool AxisMatches(int r, int d, int at, int size);
  bool Matches(PointerPoint r, PointerPoint d, PointerPoint at) const;
  PointerPoint Clamped(int x, int y) const;

  int width_;
  int height_;
  PointerSpeed speed_;
  PointerPoint cursor_;
  // The system pointer at the last batch, the screen's size, and the last
  // batch's motion and pointer movement (a mouse's report may come a batch
  // after the pointer moved).
  PointerPoint pointer_;
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  PointerPoint lastMotion_;
  PointerPoint lastMove_;
};

}  // namespace plat
