/*
 * Sets up a meeting on request: it checks the template and the party's whereabouts, then makes a
 * motionless one-monster group on a neighbouring cell. Those checks come first, so the group list
 * is untouched when one of them refuses.
 */
#include "TestGroup.h"

#include "world/groups/EncounterGroups.h"
#include "world/groups/EncounterRules.h"
#include "world/groups/GroupFillers.h"
#include "world/state/SceneWords.h"
#include "field/life/MapPlace.h"
#include "field/life/MapUnits.h"
#include "world/tables/CharaTemplate.h"

namespace {
constexpr int kDirections = 4;
}  // namespace

bool PlaceTestGroup(int templateNumber, int level, const char** why) {
  const char* unused = nullptr;
  // A caller that passes null can still be refused: the reason goes to a local and is dropped.
  if (why == nullptr) why = &unused;
  if (GetCharaTemplate(templateNumber) == nullptr) return *why = "no such template", false;
  if (CurrentScene != LocationKind || (LocationKind != LocationWorldMap && LocationKind != LocationDungeon))
    return *why = "the party is not on the world map or in a dungeon", false;
  // No group is met on such a floor: one put there would stand for ever.
  if (IsEncounterFreeFloor()) return *why = "no group is met on this floor", false;
  // The first neighbour both free and walkable ends the search, so a call makes at most one group.
  for (int dir = 0; dir < kDirections; ++dir) {
    const MapCell n = Neighbour(PartyCell(), dir);
    if (!IsFreeUnitCell(n.x, n.y) || !IsWalkableForParty(n.x, n.y)) continue;
    const int i = CreateEncounterGroup({UnitIdMonster, n.x, n.y});
    EncounterGroup* g = nullptr;
    if (!GetEncounterGroup(i, &g) || g == nullptr) return *why = "the group list is full", false;
    g->leaderChara = NoLeaderChara;
    g->encounterClass = EncounterClass();
    // Zero and negative levels both fall back to EncounterLevel().
    g->level = level > 0 ? level : EncounterLevel();
    MakeSingleMonsterGroup(g, templateNumber);
    UnitMovement(*g) = UnitStill;
    return true;
  }
  return *why = "no free cell beside the party", false;
}
