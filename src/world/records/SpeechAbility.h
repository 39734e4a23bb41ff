#pragma once
// The speech byte of a character template (tpl::Speech): whether the
// character speaks; creatures that do not say no lines.

inline constexpr int SpeechAble = 1;
