#pragma once
// Virtual-key codes the game reads. The mouse buttons are keys like the
// others (KeyTriggered(LeftButton) is a left click).

inline constexpr int LeftButton = 0x01;
inline constexpr int RightButton = 0x02;
inline constexpr int MiddleButton = 0x04;
inline constexpr int Enter = 0x0D;
