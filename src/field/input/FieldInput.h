#pragma once
// Field input: the keys and the mouse turned into one field code a frame,
// by the control mode, and the act highlights of what the act keys would
// do on the party's cell.

#include <cstdint>

#include "engine/input/KeyCodes.h"
#include "field/main/FieldAction.h"

// Virtual-key codes the field reads.
namespace fieldkey {
using ::LeftButton;
using ::RightButton;
using ::MiddleButton;
using ::Enter;
inline constexpr int Home = 0x24;
inline constexpr int Up = 0x26;
inline constexpr int Down = 0x28;
inline constexpr int Numpad0 = 0x60;
inline constexpr int F5 = 0x74;
inline constexpr int F8 = 0x77;
inline constexpr int F12 = 0x7B;
constexpr int Numpad(int n) { return Numpad0 + n; }
}  // namespace fieldkey

// Nonzero while a battle runs beside the field rather than from a field
// step (the headless battle test): the field takes no input and no steps,
// as it does while its own battles run.
extern std::int32_t FieldHeld;

// Act target kinds of the party's cell.
inline constexpr int ActNone = 0;
inline constexpr int ActUp = 1;      // dungeon up; town: labyrinth entrance
inline constexpr int ActDown = 2;    // dungeon down; town: the party figure (leave)
inline constexpr int ActBoth = 3;
inline constexpr int ActEnter = 1;   // world map: a place under the party

// What the act indicators show (read by the view).
struct ActHighlights {
  int entrance = 0;     // world map: 0 hidden, else the indicator's cell
  int upArrow = 0;      // dungeon: 0 hidden, 1 shown, 2 lit
  int downArrow = 0;
  int townArrow = 0;    // town: 0 hidden, else the arrow's cell
};
extern ActHighlights g_ActHighlights;

// The act target of the party's cell at the current place.
int ActTargetHere();
void StartFieldMouse(FieldInputBlock* block);
void FieldInputTask(std::uintptr_t block);
void ReadFieldInput(FieldInputBlock* block);
std::uint8_t ReadFieldKeys();
// 1 while a key the field answers (Enter aside) is down in a control mode
// that reads the keys: a line over the field that such a key ends leaves it
// to the field.
int FieldKeyDown();
// The mouse's code this frame. leftHeldOffParty: the input block's
// (FieldInputBlock), kept up to date here.
std::uint8_t ClickToCell(std::uint8_t& leftHeldOffParty);
void CycleControlMode();
// The pointer's window cell (column, row) at the current place.
void PointerCell(int mx, int my, int& column, int& row);
// Mouse walking reaches this many cells from the party (not in dungeons).
inline constexpr int MouseWalkReach = 2;
