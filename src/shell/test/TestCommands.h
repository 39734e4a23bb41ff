#pragma once
// The test instruments a headless input script may carry ("<frame> test
// <command>"); the real window never produces them.
//
//   warp world X Y | warp town T X Y | warp dungeon D FLOOR X Y
//                      an arrival at that cell at the field's next step
//   flag N             sets story flag N (0-159)
//   dump FILE          writes the summary of the game in play to FILE
//   wipe               every member falls and the game is over
//   screen-mode        asks the frame loop for the other screen mode
//
// A command that cannot be carried out is said on the standard error and
// changes nothing.

#include <string>

void RunTestCommand(const std::string& line);
