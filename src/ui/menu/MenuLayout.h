#pragma once
// Where the menu rows stand on the screens that share them: rows run down
// one step apart, and the list windows (belongings, slots, equipment, goods)
// share their first row, their side column and their "back" row.

inline constexpr int MenuRowStep = 32;   // from one menu row to the next
inline constexpr int ListTopRowY = 122;  // the first row of a list window
inline constexpr int ListSideX = 450;    // the side column of a list window
inline constexpr int ListBackY = 410;    // the "back" row of a list window
inline constexpr int SlotRowX = 56;      // the slot names of an equipment list
inline constexpr int AnswerYesX = 378;   // the "yes" answer of a yes-or-no question
inline constexpr int AnswerNoX = 538;    // the "no" answer beside it
