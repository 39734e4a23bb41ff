#pragma once
// What a step check or an encounter tells the after-move sequence.

inline constexpr int StepNothing = 0;
inline constexpr int StepMovedAway = 1;       // a fall or a warp: another floor or cell set
inline constexpr int StepPushed = 2;          // the party fled one cell
inline constexpr int StepOtherWorldGoal = 224;
inline constexpr int StepGameOver = 240;
inline constexpr int StepFinalTarget = 255;
