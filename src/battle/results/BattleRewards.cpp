/*
 * Adds up experience and gold over the defeated foes and settles the two reward flags. It must run
 * after WriteBattleResults, since the story battles compare the request's final outcome.
 */
#include "battle/results/BattleRewards.h"

#include "battle/field/BattleGrid.h"
#include "battle/state/BattleState.h"
#include "edition/Edition.h"
#include "event/story/Occurrences.h"
#include "field/life/Treasure.h"
#include "world/common/GameRandom.h"
#include "world/records/WorldRecord.h"
#include "world/state/PartyExp.h"
#include "world/tables/GameTables.h"

namespace {
constexpr int DungeonBonusStep = 20;
constexpr int FieldBonusStep = 10;
}  // namespace

void SumBattleRewards(BattleRequest& request) {
  request.expSum = 0;
  request.goldSum = 0;
  request.specialFlag = 0;
  request.bonusFlag = 0;
  ClearQuestBattleItem();  // a quest item of an earlier battle that nobody took
  const auto& foes = g_BattleState.defeatedFoes;
  const int n = static_cast<int>(foes.size());
  for (const DefeatedFoe& foe : foes) {
    if (foe.expClass > 0) request.expSum += static_cast<std::int32_t>(MonsterExpValue(foe.level, foe.expClass));
    if (foe.goldClass > 0) request.goldSum += static_cast<std::int32_t>(MonsterGoldValue(foe.level, foe.goldClass));
    if (request.specialFlag == 0 && foe.specialFlag == 1) request.specialFlag = 1;
    // In these two battle kinds the outcome alone decides, overriding what a foe's own flag set
    // just above.
    if (g_BattleRunFlags.battleKind == BattleKindStory48) request.specialFlag = request.outcome == OutcomeSpecialWin32;
    if (g_BattleRunFlags.battleKind == BattleKindStory49) request.specialFlag = request.outcome == OutcomeSpecialWin33;
    if (request.bonusFlag == 0 && !(HasSecondWorld && WorkingWorldIndex() == SecondWorldIndex) && foe.bonusFlag == 1) {
      const int special = CaptureItemOnKill(foe.type);
      // Both calls are made before the test, so a captured item does not keep the quest item from
      // being noted.
      const int quest = NoteQuestBattleItem(foe.type);
      if (special != 0 || quest != 0) {
        request.bonusFlag = 1;
      } else {
        const int step = g_BattleGrid.kind == FieldKindDungeon ? DungeonBonusStep : FieldBonusStep;
        // n counts all defeated foes: three in a dungeon give 60, so draws 0 to 60 succeed; on
        // other fields the bound is 30. Later foes with the flag try again until one succeeds.
        request.bonusFlag = Random() % 100 <= n * step ? 1 : 0;
      }
    }
  }
}
