#pragma once
// The letter paper: the letter being read (from the camp's belongings, or
// one that arrives while a quest page runs or a bird brings it: shown at
// once, closed with "閉じる", then read).

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr int LetterPaperCell = 2920;
inline constexpr std::size_t LetterLineBytes = 40;
// Where the paper stands, and on it the addressee, the body and the sender.
// The texts and the options lie on the paper: smaller priorities cover it.
inline constexpr int LetterPaperX = 288, LetterPaperY = 104, LetterPaperPriority = 1000;
inline constexpr int LetterTextPriority = LetterPaperPriority - 1;
inline constexpr int LetterOptionPriority = LetterPaperPriority - 2;
inline constexpr int LetterAddresseeX = 336, LetterAddresseeY = 168;
inline constexpr int LetterBodyX = 352, LetterBodyY = 200;
inline constexpr int LetterSenderX = 512, LetterSenderY = 376;

// The paper with the letter's addressee, text and sender on it (nothing for
// a letter that is not there); HideLetterEntries takes them away.
void ShowLetterEntries(std::int32_t serial);
void HideLetterEntries();
// The text of a field of `fieldSize` bytes with a line break before every
// `lineBytes` bytes; a two-byte character is never cut (its line ends one
// byte early instead).
std::string WrapLetterText(const char* text, std::size_t fieldSize, std::size_t lineBytes);
void ShowReceivedLetter(std::int32_t serial);
