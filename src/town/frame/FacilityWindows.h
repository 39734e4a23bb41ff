#pragma once
// The windows every facility shares: the keeper's picture-and-text window,
// the facility's title over its background, and (from the script screens)
// the yes/no question.

#include "event/screens/ScriptScreens.h"  // AskTwoOptions
#include "shell/title/TitleMenu.h"        // CenteredTitleX

struct SpriteHandle;

inline constexpr int PortraitFrameCell = 0;
inline constexpr int PortraitFrameX = 264;
inline constexpr int PortraitFrameY = 120;
inline constexpr int PortraitFramePriority = 4000;
inline constexpr int PortraitPictureX = 288;
inline constexpr int PortraitPictureY = 132;
inline constexpr int PortraitPicturePriority = 3999;
inline constexpr int PortraitTextX = 376;
inline constexpr int PortraitTextY = 136;
inline constexpr int PortraitLineBytes = 46;

inline constexpr int FacilityTitleX = 0;
inline constexpr int FacilityTitleY = 32;
inline constexpr int FacilityTitleTextY = 60;
inline constexpr int FacilityTitlePriority = 6000;

// The keeper (picture cell, deluxe id) says the text. Unless `keep` is set
// the frame and the picture are made anew; with keep only the text changes
// (the window is made when it is missing all the same).
void PortraitMessage(int picture, const char* text, int keep);
void ClosePortraitMessage();
int IsPortraitMessageOpen();
// The text on show, as wrapped (empty when none).
const char* PortraitMessageText();

// Shows the text in the plain message window at the keeper's place, sized so
// that the text stands clear of the picture the caller shows at
// (PortraitPictureX, PortraitPictureY); waits for a key and for the window
// to close.
void SayBesidePicture(const char* text);

// The facility's background (deluxe id) with its name centred over it.
void ShowFacilityTitle(int backgroundCell, const char* name);
void RemoveFacilityTitle();
SpriteHandle* FacilityTitleSprite();

// While another screen (a quest's tidy or dismissal screen) stands over the
// facility: takes the keeper's window and the title down, and puts back what
// it took down, as it was. Setting aside twice takes nothing more; bringing
// back without a setting aside does nothing.
void SetFacilityWindowsAside();
void BringFacilityWindowsBack();
// The keeper's window and the title closed, and nothing left set aside: as
// the facility's task ends, returned or killed.
void CloseFacilityWindows();
