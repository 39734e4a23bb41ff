#pragma once
// Sound effect numbers played by more than one screen.

inline constexpr int ChoiceSound = 97;  // a menu choice taken
inline constexpr int SleepSound = 96;   // the party goes to sleep (camp, inn)
