#pragma once
// The tear used on the shore of the sample scenario (kSampleNewGame), as a
// player uses it: the shore cell (60, 47) has water east of it and the
// island of the final dungeon's site beyond. From the running frame: the
// party is put there and faces the water (the step is barred), the tear is
// given, the camp's belongings use it, the camp is left and its two lines
// are read; the shot `bridge` and the dump `bridge.txt` then show the bridge
// beside the party, a step east puts the party on it (shot `onBridge`, dump
// `on.txt`). `dump` makes the dump line for a file name.

#include <functional>
#include <string>

#include "support/KeyCodes.h"
#include "support/ProgramRun.h"

inline constexpr int kTearRow = 275;
inline constexpr const char* kTearShore = "60 47";
inline constexpr const char* kTearBridgeCell = "61,47";

inline void AddTearBridge(InputScript& s, const std::function<std::string(const std::string&)>& dump,
                          const std::string& bridge, const std::string& onBridge) {
  using keycode::kEast;
  using keycode::kEnter;
  s.Line(std::string("test warp world ") + kTearShore, 70);
  s.Tap(kEast, 30);  // faces the water: the step is barred
  s.Line("test item " + std::to_string(kTearRow), 10);
  s.Line(dump("before.txt"), 10);
  s.Tap(Pad(9), 40);  // the camp
  s.Tap(Pad(3), 40);  // 所持品
  s.Tap(Pad(3), 40);  // 道具
  s.Tap(Pad(1), 40);  // the tear
  s.Tap(Pad(1), 40);  // chosen
  s.Tap(Pad(2), 40);  // 使う
  s.Tap(Pad(1), 100);  // the hero throws it
  s.Tap(kEnter, 60);
  for (int i = 0; i < 3; ++i) s.Tap(Pad(9), 60);  // back to the field: キャンプ終了
  s.Tap(kEnter, 60);  // the tear's two lines
  s.Tap(kEnter, 40);
  s.Shot(bridge);
  s.Line(dump("bridge.txt"), 10);
  s.Tap(kEast, 90);  // onto the bridge
  s.Shot(onBridge);
  s.Line(dump("on.txt"), 10);
}
