#pragma once
// The input side of menus: the control mode, the key groups a menu reads and
// the "go on" test of every wait for a key.

// 0 mouse, 1 keyboard, 2 keyboard and mouse (the standard edition knows
// modes 0 and 1 only: any byte other than 1 reads as mouse).
int GetControlMode();
inline constexpr int ControlMouse = 0;
inline constexpr int ControlKeyboard = 1;
inline constexpr int ControlKeyboardAndMouse = 2;

// Key groups 0 to 19: 0-9 the digits (keypad, top row, or for 0-6 the letters
// M J K L U I O), 10 Enter,
// 11 Down, 12 Up, 13 Left, 14 Right, 15 BackSpace, 16 Delete, 17 Space,
// 18 "+", 19 "-". Any other index gives 0.
inline constexpr int KeyGroupEnter = 10;
inline constexpr int KeyGroupDown = 11;
inline constexpr int KeyGroupUp = 12;
inline constexpr int KeyGroupLeft = 13;
inline constexpr int KeyGroupRight = 14;
inline constexpr int KeyGroupPlus = 18;
inline constexpr int KeyGroupMinus = 19;
int NumberKeyTriggered(int index);
// Held: groups 0-12, 18 and 19 (group 10 also by the left mouse button).
int NumberKeyHeld(int index);

// 1 when this frame brings a go-on input for the control mode: mouse mode a
// released left button; keyboard mode Enter (or with allKeys any key group);
// keyboard and mouse mode either.
int AnyOptionKey(int allKeys);

// The digit an arrow key stands for on a page moved with 8 2 4 6 (Up 8,
// Down 2, Left 4, Right 6) when `keys` offers that digit; -1 none.
int ArrowKeyDigit(const char* keys);
