#pragma once
// Character records the story names by their place in the character table.

inline constexpr int HeroChara = 0;       // the party's leader
inline constexpr int AdversaryChara = 1;  // the scenario's adversary
