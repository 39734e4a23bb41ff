/*
 * Gives a request the result of a battle that never ran: fled, with no gains. Setting done
 * releases a caller that waits on it.
 */
#include "battle/request/BattleRequest.h"

#include <cstring>

BattleRunFlags g_BattleRunFlags;

void MarkRequestNotFought(BattleRequest& request) {
  request.outcome = OutcomeFled;
  request.expSum = 0;
  request.goldSum = 0;
  request.specialFlag = 0;
  request.bonusFlag = 0;
  request.leaderTurns = 0;
  std::memset(request.memberResults, 0, sizeof request.memberResults);
  std::memset(request.groupResults, 0, sizeof request.groupResults);
  request.escapeSide = NoEscapeSide;
  request.done = 1;
}
