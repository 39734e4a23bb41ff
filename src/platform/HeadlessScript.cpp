/*
 * Turns script text into events ordered by frame. Each line is split into a frame number, a verb
 * and the verb's own arguments, checked, and appended as one or more events. A release may be
 * given the following frame, so the list is sorted only after the last line. The first bad line
 * ends the parse at once, leaving the earlier lines' events in the list unsorted, so the list
 * counts only when the result is true.
 */
#include "platform/HeadlessScript.h"

#include <algorithm>
#include <sstream>

namespace plat {

namespace {

// Gives the button codes that AsyncKeyDown uses; an unknown name leaves `vk` untouched.
bool ButtonCode(const std::string& name, int& vk) {
  if (name == "left") vk = 1;
  else if (name == "right") vk = 2;
  else if (name == "middle") vk = 4;
  else return false;
  return true;
}

// Expects the stream just behind the verb. Leading blanks go, inner and trailing ones stay: "5
// text  a b " gives "a b ".
std::string RestOfLine(std::istringstream& in) {
  std::string rest;
  std::getline(in, rest);
  const std::size_t start = rest.find_first_not_of(" \t");
  return start == std::string::npos ? std::string() : rest.substr(start);
}

}  // namespace

bool ParseInputScript(const std::string& text, std::vector<ScriptedEvent>& items, std::string& error) {
  items.clear();
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  // Reads `number` by reference, so the message names the line being parsed; blank and comment
  // lines are counted too.
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(lines, line)) {
    ++number;
    // Text with CRLF line ends would otherwise keep the '\r' in composed text, and an empty line
    // would be taken for an event.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream in(line);
    int frame = -1;
    std::string verb;
    if (!(in >> frame) || frame < 0) return fail("expected a frame number");
    // The limit also keeps `frame + 1` below from overflowing an int.
    if (frame > MaxScriptFrame) return fail("frame " + std::to_string(frame) + " is beyond the last one a run reaches");
    if (!(in >> verb)) return fail("expected an event");
    Event e;
    if (verb == "key") {
      std::string how;
      int vk = -1;
      if (!(in >> how >> vk) || vk < 0 || vk > 255) return fail("expected: key down|up|tap|press <vk>");
      e.vk = vk;
      if (how == "down" || how == "tap" || how == "press") {
        e.kind = EventKind::KeyDown;
        items.push_back({frame, e});
        // "10 key tap 13" gives KeyDown at 10 and KeyUp at 11; with press both are at 10, down
        // first.
        if (how != "down") {
          e.kind = EventKind::KeyUp;
          items.push_back({how == "tap" ? frame + 1 : frame, e});
        }
      } else if (how == "up") {
        e.kind = EventKind::KeyUp;
        items.push_back({frame, e});
      } else {
        return fail("expected: key down|up|tap|press <vk>");
      }
    } else if (verb == "mouse") {
      std::string how, button;
      if (!(in >> how >> button) || !ButtonCode(button, e.vk)) return fail("expected: mouse <how> left|right|middle");
      int x = -1, y = -1;
      // The position counts only if both numbers can be read. Its move is pushed before the button
      // event, so the pointer is already there when the button acts.
      const bool hasPosition = static_cast<bool>(in >> x >> y);
      if (hasPosition) {
        Event move;
        move.kind = EventKind::MouseMove;
        move.x = e.x = x;
        move.y = e.y = y;
        items.push_back({frame, move});
      } else {
        // At the position the pointer has when the event arrives.
        e.x = e.y = -1;
      }
      if (how == "down") {
        e.kind = EventKind::MouseDown;
        items.push_back({frame, e});
      } else if (how == "up") {
        e.kind = EventKind::MouseUp;
        items.push_back({frame, e});
      } else if (how == "click" || how == "press") {
        e.kind = EventKind::MouseDown;
        items.push_back({frame, e});
        e.kind = EventKind::MouseUp;
        items.push_back({how == "click" ? frame + 1 : frame, e});
      } else if (how == "double") {
        // The double click stands in for the press, with no MouseDown before it: "5 mouse double
        // left 8 9" gives MouseMove and MouseDoubleClick at 5, then MouseUp at 6.
        e.kind = EventKind::MouseDoubleClick;
        items.push_back({frame, e});
        e.kind = EventKind::MouseUp;
        items.push_back({frame + 1, e});
      } else {
        return fail("expected: mouse down|up|click|press|double");
      }
    } else if (verb == "move" || verb == "nudge") {
      e.kind = verb == "move" ? EventKind::MouseMove : EventKind::MouseMotion;
      if (!(in >> e.x >> e.y)) return fail("expected: " + verb + " <x> <y>");
      items.push_back({frame, e});
    } else if (verb == "wheel") {
      e.kind = EventKind::Wheel;
      if (!(in >> e.wheel)) return fail("expected: wheel <steps>");
      items.push_back({frame, e});
    } else if (verb == "compose" || verb == "text") {
      e.kind = verb == "compose" ? EventKind::TextEditing : EventKind::TextInput;
      // Empty text is accepted here, unlike for test, and still yields an event.
      e.text = RestOfLine(in);
      items.push_back({frame, e});
    } else if (verb == "focus") {
      // A missing word leaves `how` empty, which ends in the error below.
      std::string how;
      in >> how;
      e.kind = EventKind::Activate;
      if (how == "lost") e.active = false;
      else if (how == "gained") e.active = true;
      else if (how == "minimized") e.minimized = true;
      else return fail("expected: focus lost|gained|minimized");
      items.push_back({frame, e});
    } else if (verb == "test") {
      e.kind = EventKind::TestCommand;
      e.text = RestOfLine(in);
      if (e.text.empty()) return fail("expected: test <command>");
      items.push_back({frame, e});
    } else if (verb == "close") {
      e.kind = EventKind::Close;
      items.push_back({frame, e});
    } else {
      return fail("unknown event '" + verb + "'");
    }
  }
  // Needed even for a script written in order: a click at 3 followed by a key down at 3 is stored
  // as 3, 4, 3. Stability keeps a press's down before its up within one frame.
  std::stable_sort(items.begin(), items.end(),
                   [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
  return true;
}

}  // namespace plat
