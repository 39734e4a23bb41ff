/*
 * Keeps two bits for each key or button code: whether it is down now, and whether it went down
 * since it was last asked for. NoteInputEvent sets them from events and AsyncKeyDown reads them,
 * using up the second. The pointer speed is kept beside them and passed to the current backend, if
 * there is one.
 */
#include <bitset>

#include "platform/Backend.h"
#include "platform/Input.h"

namespace plat {

namespace {
std::bitset<256> g_keysDown;
std::bitset<256> g_pressedSinceQuery;  // went down since AsyncKeyDown last asked
PointerSpeed g_pointerSpeed;

// Both thresholds are compared with the original size, not the doubled one. With thresholds 4 and
// 10 at level 2, 3 stays 3, -6 becomes -12 and 12 becomes 48.
int Accelerate(const PointerSpeed& speed, int d) {
  const int size = d < 0 ? -d : d;
  if (speed.acceleration >= 1 && size > speed.threshold1) {
    d *= 2;
    if (speed.acceleration >= 2 && size > speed.threshold2) d *= 2;
  }
  return d;
}
}  // namespace

void NoteInputEvent(const Event& e) {
  // Keeps the index inside the bitsets, whose set() throws beyond their size.
  if (e.vk <= 0 || e.vk >= static_cast<int>(g_keysDown.size())) return;
  switch (e.kind) {
    case EventKind::KeyDown:
    case EventKind::MouseDown:
    case EventKind::MouseDoubleClick:
      g_keysDown.set(static_cast<std::size_t>(e.vk));
      g_pressedSinceQuery.set(static_cast<std::size_t>(e.vk));
      break;
    case EventKind::KeyUp:
    case EventKind::MouseUp:
      // The since-query bit stays set, so a press already released is still reported once.
      g_keysDown.reset(static_cast<std::size_t>(e.vk));
      break;
    default:
      break;
  }
}

void ResetInputState() {
  g_keysDown.reset();
  g_pressedSinceQuery.reset();
}

bool AsyncKeyDown(int vk) {
  if (vk <= 0 || vk >= static_cast<int>(g_keysDown.size())) return false;
  const auto bit = static_cast<std::size_t>(vk);
  const bool pressed = g_keysDown.test(bit) || g_pressedSinceQuery.test(bit);
  // Asking uses up the press for this code alone; a key still held keeps answering true.
  g_pressedSinceQuery.reset(bit);
  return pressed;
}

bool AnyKeyDown() { return g_keysDown.any() || g_pressedSinceQuery.any(); }

void SetPointerSpeed(const PointerSpeed& speed) {
  g_pointerSpeed = speed;
  if (Backend* backend = CurrentBackend()) backend->ApplyPointerSpeed(speed);
}

PointerSpeed CurrentPointerSpeed() { return g_pointerSpeed; }

void AcceleratePointerMotion(const PointerSpeed& speed, int& dx, int& dy) {
  if (speed.desktop) return;
  dx = Accelerate(speed, dx);
  dy = Accelerate(speed, dy);
}

void CancelTextComposition() {
  if (Backend* backend = CurrentBackend()) backend->CancelComposition();
}

}  // namespace plat
