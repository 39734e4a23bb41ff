#pragma once
// Framed labels (a panel with a wrapped text) and a party member's spoken
// line.

struct SpriteHandle;

inline constexpr int LabelCell = 1;         // 352 x 64 panel
inline constexpr int LabelLargeCell = 0;    // 496 x 112 panel
inline constexpr int LabelLineBytes = 40;
inline constexpr int LabelLargeLineBytes = 58;
inline constexpr int LabelPriority = 4000;

// Makes the sprite in *slot when it does not exist and shows the panel at
// (x, y) with the text wrapped at 40 bytes a line in font 0 at (x + 16,
// y + 16). A null text is an empty label.
void ShowLabelSprite(SpriteHandle** slot, int x, int y, const char* text);
// The same with the large panel and 58-byte lines.
void ShowLabelSpriteLarge(SpriteHandle** slot, int x, int y, const char* text);

// A party member who can speak says the line in its own voice, over its
// panel, and the call returns when the window has closed. Nothing happens
// when nobody in the party can speak. Runs in a task.
void MemberSaysLine(const char* line);
void SayNotEnoughMoney();
