#pragma once
// The story's stage at the castle: which audience the royal family's fates
// allow (the situation) and how far the story has come in it (the case),
// the facility code of the audience hall they give, and the rewards of an
// audience.

#include <cstdint>

// 0 no audience; 1, 2 or 3 by the royal family's states.
int AudienceSituation();
// 1 before the first audience (story flag 0); else 2-4 by situation, the
// hero's level and story flag 2.
int AudienceCase(int situation);
// The hall's code for a stage: 4203 stays; otherwise 4200 for (1, 1), 4201
// for (3, 1) and (3, 2), else 4202.
int AudienceHallCode(int code, int situation, int audienceCase);

// Reward kinds.
inline constexpr int RewardWeapon = 0;
inline constexpr int RewardItem = 1;
inline constexpr int RewardGold = 2;
// Gives one reward and announces it in a caption (low on the screen when
// `low` is set); an item first needs room (the tidy prompt of the scene
// type). 0 when the player refused to make room.
int GiveEventReward(int low, int kind, int number, int sceneType);
// The first audience's rewards: three weapons and 100 Ｇ, given once (story
// flag 0 records the first audience). 1 when all were given.
int GiveFirstAudienceRewards(int low, int sceneType);

// Story flags of the audience.
inline constexpr int FlagFirstAudience = 0;
inline constexpr int FlagLaterAudience = 1;
inline constexpr int FlagChildCame = 2;
