#pragma once
// The letter paper: the letter being read, and a letter that arrives while
// a quest page runs (shown at once, closed with "閉じる", then read).

#include <cstdint>
#include <string>

inline constexpr int LetterPaperCell = 2920;
inline constexpr int LetterWrapBytes = 40;
// Where the paper stands, and on it the addressee, the body and the sender.
inline constexpr int LetterPaperX = 288, LetterPaperY = 104, LetterPaperPriority = 1000;
inline constexpr int LetterAddresseeX = 336, LetterAddresseeY = 168;
inline constexpr int LetterBodyX = 352, LetterBodyY = 200;
inline constexpr int LetterSenderX = 512, LetterSenderY = 376;

void ShowLetterEntries(std::int32_t serial);
void HideLetterEntries();
// The letter text broken every 40 bytes (never inside a character).
std::string WrapLetterText(const char* text);
void ShowReceivedLetter(std::int32_t serial);
