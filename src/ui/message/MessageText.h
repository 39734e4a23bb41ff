#pragma once
// Sizing and paging of message-window texts: which balloon a text needs, how
// many lines and pages it fills once wrapped, and the text of one page.
//
// Texts are code page 932 bytes with CR LF between lines. Every function takes
// the text as a view of its bytes, so a text without a terminator (a fixed
// field of a data file or save) is never read past its end.

#include <string>
#include <string_view>

// One row per size class 1 to 4.
struct MessageSizeClass {
  int frameCell;     // deluxe cell id of the frame
  int lineBytes;     // bytes a line
  int linesPerPage;
  int textX;         // text origin from the frame's position
  int textY;
};
inline constexpr int MessageSizeCount = 4;
extern const MessageSizeClass MessageSizes[MessageSizeCount + 1];  // [0] unused

// The size class used for a text: a given size 1 to 4 as it is; 0 (and any
// value outside 0 to 4) chooses from the text's length, one step larger when
// the wrapped text has three lines or more.
int EffectiveMessageSize(std::string_view text, int size);
// The text with CR LF inserted after every line width of the size class.
std::string WrapMessageText(std::string_view text, int effectiveSize);

// 1 plus the CR LF pairs that end a line. A pair that follows another at once
// (a blank line) is not counted, nor is a pair or a doubled pair that ends the
// text.
int CountTextLines(std::string_view text);
// The pages the text fills in its effective size: at least 1.
int MessagePageCount(std::string_view text, int size);
// Page n (from 1) of the wrapped text: its lines joined by their CR LF, the
// last without one. Empty for a page past the end.
std::string MessagePageText(std::string_view text, int size, int page);
