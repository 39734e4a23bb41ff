#pragma once
// The sums the field rewards after a battle, over the defeated foes.

#include "battle/request/BattleRequest.h"

// Experience, gold, the special flag and the bonus flag of the request.
void SumBattleRewards(BattleRequest& request);
