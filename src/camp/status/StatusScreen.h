#pragma once
// The status screen: the player picks a member on the party panels and sees
// the member's status page.

struct ScreenTaskBlock;

inline constexpr const char* StatusTitleText = "状態";
inline constexpr const char* BackText = "戻る";

// Starts the status task with EndSubScreen; 1 when it started.
int StartStatusScreen(ScreenTaskBlock* block);
