#pragma once
// The thirteen speech styles: 19 words each; the circled digit n in a line
// (① = 1 ... ⑲ = 19) stands for word n of the speaker's style.

inline constexpr int SpeechStyleCount = 13;
inline constexpr int SpeechStyleSlots = 19;
inline constexpr int SpeechNameSlot = 20;  // ⑳: the name of party slot 0
inline constexpr int NoSpeech = 255;       // the style of a creature that cannot speak

extern const char* const SpeechStyleWords[SpeechStyleCount][SpeechStyleSlots];

inline constexpr int GibberishSymbolCount = 15;
extern const char* const GibberishSymbols[GibberishSymbolCount];

// Word `slot` (1 to 19) of `style` (1 to 13); "" outside those ranges.
const char* StyleWord(int style, int slot);
