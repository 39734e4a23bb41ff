// The map-unit list: lookup, clearing, moving, spawning and vanishing.

#include "field/life/MapUnits.h"

#include <climits>
#include <cmath>

#include "world/groups/EncounterGroups.h"
#include "world/groups/GroupFillers.h"
#include "world/state/SceneWords.h"
#include "field/life/MapPlace.h"
#include "platform/Platform.h"
#include "world/common/GameRandom.h"
#include "world/records/CharaRecord.h"

// Keeps the list of encounter groups that stand on the map. A round of movement drops broken
// groups, rolls each remaining one for vanishing, and then lets the roaming and chasing ones take
// a step. Spawning works on the same list: a group is made beside the party first and filled
// afterwards, and it is taken out again when the filling fails. Units are addressed by list index,
// so loops that remove run from the end down and no removal can shift an index still to be
// visited.
FieldLifeCounters g_FieldLifeCounters;

namespace {

// Template movement byte: flag values 1 and 2 both set make a chaser.
constexpr int kMovementByte = tpl::Attribute;
constexpr int kChaserFlags = 1 | 2;

// Both flag bits must be set: a movement byte of 3 passes, 1 or 2 alone does not. A group that
// yields no first member counts as no chaser.
bool IsChaser(const EncounterGroup& g) {
  const Combatant* first = nullptr;
  GetGroupMember(&g, 0, &first);
  if (g.mapUnitKind != UnitIdMonster || first == nullptr) return false;
  return (TplByte(*first, kMovementByte) & kChaserFlags) == kChaserFlags;
}

// The root is cut to a whole number, so close cells can tie: from (1,0) and from (0,1) to a party
// at (2,2) the distance is 2.23, taken as 2.
int Distance(MapCell a, MapCell b) {
  const double dx = a.x - b.x;
  const double dy = a.y - b.y;
  return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

void Chase(EncounterGroup& g) {
  const MapCell party = PartyCell();
  const MapCell at{g.x, g.y};
  int best = -1;
  int bestDistance = INT_MAX;
  for (int dir = 0; dir < 4; ++dir) {
    const MapCell n = Neighbour(at, dir);
    if (!IsFreeUnitCell(n.x, n.y)) continue;
    const int d = Distance(n, party);
    // The strict comparison lets the lowest direction number win a tie. Staying put is not
    // compared, so a chaser with any free neighbour moves even if that takes it further away.
    if (d < bestDistance) {
      bestDistance = d;
      best = dir;
    }
  }
  if (best < 0) return;
  const MapCell to = Neighbour(at, best);
  g.x = to.x;
  g.y = to.y;
  UnitFacing(g) = best;
  UnitMovement(g) = UnitChasing;
}

void Wander(EncounterGroup& g) {
  const MapCell at{g.x, g.y};
  bool any = false;
  for (int dir = 0; dir < 4 && !any; ++dir) {
    const MapCell n = Neighbour(at, dir);
    any = IsFreeUnitCell(n.x, n.y) != 0;
  }
  // A walled-in unit returns before any random draw. One with two free neighbours moves with 80% x
  // 2/4 = 40%, since a blocked direction below costs it the turn.
  if (!any || Random() % 100 < UnitStayChance) return;
  const int dir = Random() % 4;
  const MapCell n = Neighbour(at, dir);
  if (!IsFreeUnitCell(n.x, n.y)) return;
  g.x = n.x;
  g.y = n.y;
  UnitFacing(g) = dir;
}
}  // namespace

int MapUnitAtCell(int x, int y, int* index) {
  for (int i = 0; i < CountEncounterGroups(); ++i) {
    const EncounterGroup* g = EncounterGroupAt(i);
    if (g != nullptr && g->x == x && g->y == y) {
      if (index != nullptr) *index = i;
      return 1;
    }
  }
  return 0;
}

void ClearMapUnits() {
  ++g_FieldLifeCounters.mapUnitClears;
  ClearEncounterGroups();
}

void RemoveNightUnits() {
  ++g_FieldLifeCounters.nightRemovals;
  for (int i = CountEncounterGroups() - 1; i >= 0; --i) {
    const EncounterGroup* g = EncounterGroupAt(i);
    if (g != nullptr && g->family == UnitKindNightOnly) RemoveEncounterGroup(i);
  }
}

void DropBrokenMapUnits() {
  for (int i = CountEncounterGroups() - 1; i >= 0; --i) {
    const EncounterGroup* g = EncounterGroupAt(i);
    if (g == nullptr || g->memberCount < 0 || g->memberCount > GroupMemberMax || !IsInsideMap(g->x, g->y))
      RemoveEncounterGroup(i);
  }
}

void MoveMapUnits() {
  DropBrokenMapUnits();
  for (int i = CountEncounterGroups() - 1; i >= 0; --i)
    if (Random() % 100 < UnitVanishChance) RemoveEncounterGroup(i);
  for (int i = 0; i < CountEncounterGroups(); ++i) {
    EncounterGroup* g = EncounterGroupAt(i);
    if (g == nullptr) continue;
    const std::int32_t state = UnitMovement(*g);
    if (state != UnitRoaming && state != UnitChasing) continue;
    // The state falls back to roaming each round and only Chase raises it again, so a chase must
    // be rolled anew for every step.
    UnitMovement(*g) = UnitRoaming;
    if (IsChaser(*g) && Random() % 100 < UnitChaseChance)
      Chase(*g);
    else
      Wander(*g);
  }
}

int SpawnMapUnit(int* index) {
  // A scripted headless walk may ask to meet nothing.
  if (plat::HeadlessNoEncounters()) return 0;
  const int chance = EncounterWard() > 0 ? SpawnChanceWarded : SpawnChance;
  if (Random() % 100 >= chance) return 0;
  const MapCell n = Neighbour(PartyCell(), Random() % 4);
  // Only one neighbour is drawn; when it is taken, nothing spawns this time.
  if (!IsFreeUnitCell(n.x, n.y)) return 0;
  const int i = CreateEncounterGroup({UnitIdMonster, n.x, n.y});
  EncounterGroup* g = EncounterGroupAt(i);
  if (g == nullptr) return 0;
  g->leaderChara = NoLeaderChara;
  // The filler works on a group already in the list, so a failure must remove it or an empty unit
  // would stay on the map.
  if (!StartRandomEncounter(g)) {
    RemoveEncounterGroup(i);
    return 0;
  }
  if (index != nullptr) *index = i;
  return 1;
}

int MakeGroupAtParty(std::int32_t id) {
  const MapCell c = PartyCell();
  const int i = CreateEncounterGroup({id, c.x, c.y});
  if (EncounterGroup* g = EncounterGroupAt(i)) g->leaderChara = NoLeaderChara;
  return i;
}
