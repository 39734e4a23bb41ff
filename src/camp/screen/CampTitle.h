#pragma once
// The screen title of the camp and its sub-screens (the status screen shows
// its own cell in the same sprite).

struct SpriteHandle;

inline constexpr int CampTitleCell = 2917;
inline constexpr int StatusTitleCell = 2916;
inline constexpr int CampTitleX = 0;
inline constexpr int CampTitleY = 32;
inline constexpr int CampTitlePriority = 6000;

extern SpriteHandle* CampTitleSprite;

// Shows the camp title (made when missing) and resets SubScreenState and
// SubScreenInnerState to 0.
void ShowCampTitle();
void RemoveCampTitle();

// The x at which a title text stands centred (8 pixels a byte), and its y.
int CampTitleTextX(const char* text);
inline constexpr int CampTitleTextY = 60;
// The title sprite (made when missing) with the cell and the text centred;
// the state words are left alone.
void SetCampTitle(int cell, const char* text);
