#pragma once
// The caption window: one bar of tiles with a line of text above the party
// panels (a prompt, an announcement); a text of several lines is a bar a
// line, stacked upwards from where the bar of one line stands. One exists at a time; opening another
// closes the one on screen first; one opened by a task that is killed goes
// with it. The blinking next cursor anchors to its last tile while the
// caption is the window opened last.

struct SpriteHandle;

inline constexpr int CaptionStyleLow = 1;      // the bar at y 616
inline constexpr int CaptionTopY = 464;        // any other style
inline constexpr int CaptionLowY = 616;
inline constexpr int CaptionTextX = 75;        // the text's x when 0 is given
inline constexpr int CaptionFirstTileCell = 2925;
inline constexpr int CaptionMiddleTileCell = 2926;
inline constexpr int CaptionLastTileCell = 2927;
inline constexpr int CaptionTileWidth = 30;
inline constexpr int CaptionTileHeight = 30;
// What ends a line of a caption's text.
inline constexpr const char* CaptionLineBreak = "\r\n";
inline constexpr int CaptionPriority = 1000;
// Tiles beyond the screen's right edge would show nothing.
inline constexpr int CaptionMaxTiles = (1024 - 24) / CaptionTileWidth;

// Opens the bar with the text (null: an empty caption) at style 1's y 616 or
// else y 464, each line before the last a bar higher; textX 0 means 75.
// Closes an open caption window first.
void CaptionWindow(const char* text, int style, int textX);
void CloseCaptionWindow();
int IsCaptionWindowOpen();
// The caption's text copy ("" when none) and its style in *style.
const char* GetCaptionText(int* style);
// Closes any caption, shows the text (style 0, x 75), waits for the go-on
// input with the next cursor and closes it again. Runs in a task.
void ShowCaptionAndWait(const char* text);

// The tile count for a text of that many bytes: about one tile per two
// full-width characters, plus four.
int CaptionTileCount(int textBytes);
// The last tile (the next cursor's anchor and the last line's sprite); null
// when no caption is open.
SpriteHandle* CaptionLastTile();
