#pragma once
// Window messages for tests that feed the input device: keys by virtual-key
// code, mouse buttons by code (1 left, 2 right, 4 middle) at a position.

#include "platform/Input.h"

namespace events {

inline plat::Event Make(plat::EventKind kind, int vk = 0, int x = 0, int y = 0) {
  plat::Event e;
  e.kind = kind;
  e.vk = vk;
  e.x = x;
  e.y = y;
  return e;
}
// The virtual-key code of a keypad digit.
inline int Keypad(int digit) { return 96 + digit; }
inline plat::Event KeyDown(int vk) { return Make(plat::EventKind::KeyDown, vk); }
inline plat::Event KeyUp(int vk) { return Make(plat::EventKind::KeyUp, vk); }
inline plat::Event Press(int button, int x, int y) { return Make(plat::EventKind::MouseDown, button, x, y); }
inline plat::Event Release(int button, int x, int y) { return Make(plat::EventKind::MouseUp, button, x, y); }
inline plat::Event DoubleClick(int button, int x, int y) { return Make(plat::EventKind::MouseDoubleClick, button, x, y); }
inline plat::Event MoveTo(int x, int y) { return Make(plat::EventKind::MouseMove, 0, x, y); }
// delta > 0: away from the player (up).
inline plat::Event Wheel(int delta) {
  plat::Event e = Make(plat::EventKind::Wheel);
  e.wheel = delta;
  return e;
}
inline plat::Event Focus(bool active) {
  plat::Event e = Make(plat::EventKind::Activate);
  e.active = active;
  return e;
}

}  // namespace events
