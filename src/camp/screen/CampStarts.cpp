// The camp's starts as the field opens it and as the camp opens its
// sub-screens. They are a file of their own: the tests link scripted ones in
// their place (tests/support/fakes/CampScreenFake.cpp), so this file holds
// nothing else.

#include "camp/map/MapScreen.h"
#include "camp/screen/CampScreen.h"

int StartCampScreen(ScreenTaskBlock* block) { return StartScreenTask(CampScreen, block); }

int StartCampSubScreen(int screen, ScreenTaskBlock* block) { return CampSubScreenStarters[screen](block); }

int StartCampMapScreen(ScreenTaskBlock* block) { return StartMapScreen(block); }
