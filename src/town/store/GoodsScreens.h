#pragma once
// The goods screens shared by the general store, the magic house and the
// inn's storage: the paged goods list with prices, who takes the chosen
// item, and for equipment which slot. Each screen is one inner state of the
// facility's service (SubScreenInnerState).

#include <cstdint>

// Inner states of a buying service.
inline constexpr int GoodsInnerList = 0;
inline constexpr int GoodsInnerWho = 1;
inline constexpr int GoodsInnerSlotArmament = 2;
inline constexpr int GoodsInnerSlotMagic = 3;
inline constexpr int GoodsInnerSlotItems = 4;
inline constexpr int GoodsInnerDone = 5;

// The prompt lines of the goods screens (index 1-6).
const char* GoodsPrompt(int index);

// Runs the goods screens of the mode from the list until the list is left
// (or a purchase ends the service); the prompts go to the service room's
// speech frame.
// On leaving, a party holding more than 98 belongings is asked to tidy
// them (scene type of the facility).
void RunGoodsScreens(int mode, int sceneType);
