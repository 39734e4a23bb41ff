#pragma once
// The sub-state byte of a character record (CharaRecord::subState): what
// became of a member of the royal family, as the prologue, the quests and the
// ending tell it.

inline constexpr int SubAway = 1;
inline constexpr int SubCaptive = 2;
inline constexpr int SubFree = 4;
inline constexpr int SubAfflicted = 5;  // struck by the adversary's curse
inline constexpr int SubFought = 6;
inline constexpr int SubDeceased = 7;   // the king's queen died / the queen changed
inline constexpr int SubCruel = 8;      // the second queen is cruel
inline constexpr int SubGone = 10;
inline constexpr int SubSentAway = 11;   // away, sent without the journey's flag
inline constexpr int SubOnJourney = 12;

// The own faces (portraits) of the elder and the younger heir, records 4 and
// 5: the ending tells by them whether the heir is still himself.
inline constexpr int ElderOwnFace = 30;
inline constexpr int YoungerOwnFace = 315;
