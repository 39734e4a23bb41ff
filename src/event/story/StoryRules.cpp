/*
 * Decides what the fixed story scenes show and leaves the staging to the callers. The gate, the
 * accusation and its reply are ordered lists of tests in which the first match answers, so moving
 * a test changes the outcome. The accusation and the reply read the character states afresh on
 * each call and take the parent from ReigningParent. The riddle functions share the calendar in
 * g_GameHeader: RiddleMonths fills the eight months from which RiddleProposal picks its answer.
 */
#include "event/story/StoryRules.h"

#include "event/story/FixedEventLines.h"
#include "world/records/GameHeader.h"
#include "world/common/GameRandom.h"
#include "world/records/CharaStates.h"
#include "world/records/ScenarioHeader.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"

namespace {

constexpr int kRoyalChildClass = 14;
// Random retries stop after this many draws and a plain scan takes over, so an unlucky run cannot
// hang the riddle.
constexpr int kDrawBound = 64;



// Any value but 4 gives 4, so a -1 from FinalDialogueChild has to be caught before the situation
// functions are called.
int Other(int child) { return child == 4 ? 5 : 4; }

bool CaptiveInLastDungeonBottom(int id) {
  const CharaRecord* r = GetCharaRecord(id);
  if (r == nullptr || r->state != 2 || r->subState != 2 || r->placeKind != 2) return false;
  // Places and floors count from 0: with 10 towns the last index is 9, and in a dungeon of 8
  // floors the bottom is floor 7. The range test on the next line must come before the dungeon
  // list is indexed.
  const int last = g_ScenarioHeader.townCount - 1;
  if (r->placeIndex != last || last < 0 || last >= static_cast<int>(g_ScenarioHeader.dungeons.size())) return false;
  return r->floor == g_ScenarioHeader.dungeons[last].floorCount - 1;
}

}  // namespace

GateOutcome CastleGate(int s, int c, int townType, int queenOrder) {
  if (townType == 5) return {GateScene::EmptyGate, nullptr, 1};
  if (s == 1 && c == 1) return {GateScene::Guard, GuardSeeksHeroLine, 1};
  if (s == 1 && c == 3) return {GateScene::Guard, queenOrder ? GuardQueenOrderLine : GuardNoAudienceLine, 0};
  if (s == 2 && c == 2) return {GateScene::Guard, GuardKingOrderLine, 0};
  // Every case of s 3 is answered here, before the test for a missing situation. What falls
  // through to the audience is, for example, s 1 with c 2 or s 2 with c 1.
  if ((s == 1 && c == 4) || (s == 2 && c == 3) || s == 3) return {GateScene::EmptyGate, nullptr, 1};
  // No situation: the gate is kept shut.
  if (s < 1 || s > 3 || c < 1) return {GateScene::Guard, GuardNoAudienceLine, 0};
  return {GateScene::Audience, nullptr, 0};
}

int ReigningParent() { return CharaState(6) == CharaStateEmpty ? 3 : 6; }

int FinalDialogueChild() {
  // Character 4 is asked first, so he is the answer when both children qualify.
  for (int id : {4, 5}) {
    const CharaRecord* r = GetCharaRecord(id);
    if (r == nullptr || (r->state == 3 && r->subState == 3)) continue;
    if (UnitClass(r->unit) != kRoyalChildClass) continue;
    if (TravelsWithParty(id)) return id;
  }
  return -1;
}

int FinalSituationChild(int child) {
  const int m = ReigningParent();
  const int o = Other(child);
  // The joint cases stand before the single ones: with both parents at sub-state 5 the answer is
  // 1, while the reigning parent alone at 5 gives 5.
  if ((CharaSubState(2) == 5 && CharaSubState(m) == 5) || (CharaSubState(2) == 6 && CharaSubState(m) == 6)) return 1;
  if (CharaStateIs(2, 2, 2) && CharaStateIs(m, 2, 2)) return 2;
  const bool out2 = CharaState(2) == 1 || CharaState(2) == 6, outM = CharaState(m) == 1 || CharaState(m) == 6;
  if (out2 && outM) return 3;
  if (CharaSubState(m) == 7) return 4;
  if (CharaSubState(m) == 5) return 5;
  if (CharaSubState(m) == 8) return 6;
  if (CharaSubState(2) == 7) return 7;
  // Has to precede the next test, which takes state 2, sub-state 2 in any place and would swallow
  // this narrower case.
  if (CaptiveInLastDungeonBottom(o)) return 8;
  if (CharaStateIs(o, 2, 2) || CharaStateIs(o, 3, 3)) return 9;
  if (CharaSubState(o) != 5) return 10;
  return 11;
}

int FinalSituationReply(int child) {
  const int m = ReigningParent();
  const int o = Other(child);
  const bool king = CharaStateIs(2, 4, 4);
  if (CharaSubState(2) == 6) return 1;
  if (CharaStateIs(2, 2, 2)) return 2;
  if (CharaStateIs(2, 1, 1) || CharaStateIs(2, 6, 10)) return 3;
  if (king && CharaSubState(m) == 7) return 4;
  if (king && CharaSubState(m) == 5) return 5;
  if (king && CharaSubState(m) == 8) return 6;
  if (CharaSubState(2) == 7 && CharaSubState(m) == 8) return 7;
  if (CharaSubState(2) == 7 && CharaStateIs(m, 4, 4)) return 8;
  // The three king-and-parent cases differ only in the other child; the last dungeon's bottom is
  // asked before captivity in general, as in FinalSituationChild.
  if (king && CharaStateIs(m, 4, 4) && CaptiveInLastDungeonBottom(o)) return 9;
  if (king && CharaStateIs(m, 4, 4) && CharaStateIs(o, 2, 2)) return 10;
  if (king && CharaStateIs(m, 4, 4) && CharaSubState(o) == 5) return 11;
  if (CharaSubState(2) == 7 && CharaSubState(3) == 10 && CharaState(6) == CharaStateEmpty) return 12;
  return 13;
}

bool RiddleMonths(int months[8]) {
  const int n = g_GameHeader.monthsPerYear;
  if (n < 3) return false;
  int m = g_GameHeader.doubleMonth;
  if (m < 1 || m > n) m = 1;
  for (int i = 0; i < 8; ++i) {
    months[i] = m;
    m += 2;
    // One subtraction is enough, since m is at most n + 2 and n is at least 3. With 12 months and
    // a start at 11 the row is 11, 1, 3, 5, 7, 9, 11, 1.
    if (m > n) m -= n;
  }
  return true;
}

void RiddlePositions(int out[4]) {
  bool used[4] = {};
  for (int i = 0; i < 4; ++i) {
    int v = -1;
    for (int k = 0; k < kDrawBound && v < 0; ++k) {
      const int d = Random() % 4;
      if (!used[d]) v = d;
    }
    // Reached with v still -1 only when all the draws hit used values; fewer than four are taken
    // at this point, so the scan finds one.
    for (int d = 0; d < 4 && v < 0; ++d)
      if (!used[d]) v = d;
    used[v] = true;
    out[i] = v + 3;
  }
}

int RiddleProposal(const int months[8], int p, int* trueAnswer) {
  const int n = g_GameHeader.monthsPerYear;
  const int next = months[p + 1 < 8 ? p + 1 : 7];
  // The month after next is kept out of the false proposals. With 12 months and next 11, after is
  // 13 - 12 = 1.
  const int after = next + 2 > n ? next + 2 - n : next + 2;
  if (Random() % 2 == 0) {
    *trueAnswer = 1;
    return next;
  }
  *trueAnswer = 0;
  // A false month is drawn from 1 to n until it avoids both. With 3 months and next 1, after is 3
  // and only 2 can come out.
  for (int k = 0; k < kDrawBound; ++k) {
    const int m = Random() % n + 1;
    if (m != next && m != after) return m;
  }
  for (int m = 1; m <= n; ++m)
    if (m != next && m != after) return m;
  *trueAnswer = 1;
  return next;
}
