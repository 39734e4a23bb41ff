#pragma once
// The text format of scripted input for the headless backend, one event a line:
//
//   # comment
//   <frame> key down <vk>            virtual-key code, e.g. 13 for Enter
//   <frame> key up <vk>
//   <frame> key tap <vk>             down at <frame>, up at <frame> + 1
//   <frame> key press <vk>           down and up at <frame>, before one frame runs
//   <frame> mouse down left|right|middle [<x> <y>]
//   <frame> mouse up left|right|middle [<x> <y>]
//   <frame> mouse click left|right|middle [<x> <y>]   down, then up a frame later
//   <frame> mouse press left|right|middle [<x> <y>]   down and up at <frame>
//   <frame> mouse double left [<x> <y>]
//   <frame> move <x> <y>             an absolute pointer (a tablet, a touch screen) placed there
//   <frame> nudge <dx> <dy>          a mouse moved by that many counts: in full screen the
//                                    game's pointer speed applies (see PointerTracker.h)
//   <frame> wheel <steps>            signed; 120 per notch, positive away from the user
//   <frame> compose <utf-8 text>     IME composition string (rest of the line)
//   <frame> text <utf-8 text>        IME result string (rest of the line)
//   <frame> focus lost|gained|minimized
//   <frame> close                    the user closes the window
//   <frame> test <command>           a test instrument the game carries out
//                                    (rest of the line; only headless runs have them)
//
// <frame> is the number of frames presented before the event arrives: 0
// arrives before the first frame runs; at most MaxScriptFrame.

#include <climits>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace plat {

// The last frame a script may name: a tap's release, a frame later, still
// has a frame number.
inline constexpr int MaxScriptFrame = INT_MAX - 1;

struct ScriptedEvent {
  int frame = 0;
  Event event;
};

// Parses `text` into its events, in order of their frames (events of one
// frame keep the script's order). Returns false and sets `error`
// ("line N: ...") on the first line it cannot read.
bool ParseInputScript(const std::string& text, std::vector<ScriptedEvent>& events, std::string& error);

// Parses `text` and schedules its events. Returns false and sets `error`
// ("line N: ...") on the first line it cannot read; nothing is scheduled then.
bool LoadInputScript(const std::string& text, std::string& error);

}  // namespace plat
