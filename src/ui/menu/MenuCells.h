#pragma once
// The cells of menus (28 x 28 each) and the fixed places of the kit. Cells
// are named by their deluxe ids; the functions return the edition's own.

#include "ui/menu/MenuTypes.h"

inline constexpr int PlainFrameCell = 2867;       // row frame in mouse mode
inline constexpr int RowFrameCell0 = 2868;        // + n: row frame with its key
inline constexpr int MarkCell = 2878;             // chosen or marked row, mouse mode
inline constexpr int HighlightCell0 = 2879;       // + n: chosen row with its key
inline constexpr int HoverCell = 2889;            // hover frame, mouse mode
inline constexpr int HoverFrameCell0 = 2890;      // + n: hover frame with its key
inline constexpr int PreviousPageCell = 2900;
inline constexpr int NextPageCell = 2901;
inline constexpr int PreviousPagePressedCell = 2902;
inline constexpr int NextPagePressedCell = 2903;

// Edition ids of 2868 + n and 2890 + n for rows 0 to 9, else 0.
int RowFrameCell(int n);
int HoverFrameCell(int n);
// The frame of option row n in the current control mode: the row's own
// keyed frame in the keyboard modes (or when forced), else the plain frame.
int OptionFrameCell(int n, int forceKeyCell = 0);
// The chosen-row cell of row n in the current control mode.
int HighlightFrameCell(int n);
// The edition id of a deluxe menu cell.
int MenuCell(int deluxeId);

// Page buttons: "+" (next) at (506, 378), "-" (previous) at (466, 378).
inline constexpr RowPos DefaultPageButtons[2] = {{506, 378}, {466, 378}};

// Party panels of member 1 to 5 (192 x 112): set 1 under the status
// display's mode 4, set 2 under its mode 3; and the places of the members'
// keys beside them (clear of the portraits).
inline constexpr int MemberPanelWidth = 192;
inline constexpr int MemberPanelHeight = 112;
RowPos MemberPanelPos(int set, int member);
RowPos MemberKeyHintPos(int set, int member);

// Priorities.
inline constexpr int MenuRowPriority = 5000;
inline constexpr int MenuSmallRowPriority = 1000;
inline constexpr int KeyHintPriority = 1000;
inline constexpr int HoverFramePriority = 999;
inline constexpr int FigurePriority = 5001;
// The yes/no answers stand in the caption strip of the status display's
// bottom panel (priority 3000): they are drawn in front of it.
inline constexpr int AnswerRowPriority = 1000;

// Fonts.
inline constexpr int RowFont = 0;
inline constexpr int HoverFont = 1;
inline constexpr int MarkedFont = 6;
inline constexpr int OwnSetFont = 8;
