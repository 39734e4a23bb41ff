#pragma once
// The lines of the summoning prologue and of the sage of the trip to the
// second world. ■ is the hero's name.

#include "event/story/StoryLines.h"
#include "ui/menu/MenuTable.h"

// The caller's greeting, the question before the gifts, the farewell.
StoryLines SummoningGreetingLines();
StoryLines SummoningQuestionLines();
StoryLines SummoningFarewellLines();
// The prayer of the chosen gift (1-4) or the decline (9, two lines).
StoryLines SummoningPrayerLines(int option);
// The gift menu: the four gifts (1-4) and the decline (9).
extern const MenuTable SummoningGiftMenu;

// The sage's first offer and short question by theme (SageTheme), his
// answers to yes and no, the homecomings by theme and the wake-up.
StoryLines SageFirstOfferLines(int theme);
StoryLines SageQuestionLines(int theme);
StoryLines SageYesLines();
StoryLines SageNoLines();
StoryLines SageHomecomingLines(int theme);
StoryLines SageWakeUpLines();
