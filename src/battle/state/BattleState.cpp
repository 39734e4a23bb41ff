/*
 * Holds the running battle in g_BattleState and answers questions about it by slot number.
 * ResetBattleState clears it; BuildPresentSlotLists derives the party and group lists from the
 * units' present flags, and the add and remove calls then keep them current. Hits, falls and
 * defeated foes are gathered in record lists as they are reported. The candidate queries share one
 * static list, so a result must be read through CandidateAt before the next query runs.
 */
#include "battle/state/BattleState.h"

#include <algorithm>

#include "battle/field/BattleGrid.h"
#include "battle/grid/Placement.h"
#include "battle/request/BattleRequest.h"
#include "ui/MouseCursor.h"
#include "world/state/Party.h"

BattleState g_BattleState;

namespace {
std::array<std::int32_t, BattleSlotCount> g_CandidateSlots;

constexpr int TplExpClass = 67;  // then gold class, special flag, bonus flag

void ResetCandidates() { g_CandidateSlots.fill(NoSlot); }

// Returns the new count, which the caller passes back as the next free index. A query pushes a
// slot at most once after a reset, so n stays below 16.
int Push(int slot, int n) {
  g_CandidateSlots[static_cast<std::size_t>(n)] = slot;
  return n + 1;
}

// Present and active (never an ally of slots 10-15), and an opponent of a
// (any unit when a is 255).
bool IsCandidate(int a, int k) { return !IsSlotEmpty(k) && IsUnitActive(k) && (a == NoSlot || IsOpponent(a, k)); }

std::int32_t WorkingValue(int k, int value) {
  const BattleUnit* u = Unit(k);
  return u != nullptr && u->fighter != nullptr ? u->fighter->working[value] : 0;
}
}  // namespace

void ClearBattleRecordLists() {
  auto& s = g_BattleState;
  s.reachA.clear();
  s.reachB.clear();
  s.hits.clear();
  s.fallen.clear();
  s.leftField.clear();
  s.defeatedFoes.clear();
}

void ResetBattleState() {
  SetCursorShape0();
  const std::int32_t sceneState = g_BattleState.sceneState;
  const std::int32_t hideField = g_BattleState.hideFieldRequest;
  // This leaves zeroes in presentSlots, which read as slot 0 and not as none, so
  // BuildPresentSlotLists has to run before the lists are used.
  g_BattleState = BattleState{};
  g_BattleState.sceneState = sceneState;
  g_BattleState.hideFieldRequest = hideField;
  ClearBattleGrid();
  ResetPlacementFallbacks();
  g_BattleRunFlags = BattleRunFlags{};
}

// Unit(k) is used without a null test, so k must be in 0-15.
int PartyCharaInSlot(int k) { return PartyMember(Unit(k)->sourceIndex); }
int IsInSmoke(int k) { return g_BattleState.smokeTurns >= 1 && IsValidSlot(k) && Unit(k)->inSmoke != 0; }
int IsOnSafeCell(int k) {
  return IsValidSlot(k) && g_BattleState.wardActive && g_BattleState.wardCell == Unit(k)->cell;
}
int IsFieldEffectActive(int code) {
  // Each code has its own entry, which holds the code itself while active: code 22 looks for 22 in
  // entry 2. The range test comes first because it guards the index.
  return code >= 20 && code <= 23 && g_BattleState.fieldEffects[code - 20] == code;
}

// --- present-slot lists --------------------------------------------------------------

void BuildPresentSlotLists() {
  auto& list = g_BattleState.presentSlots;
  std::fill(std::begin(list), std::end(list), NoSlot);
  int party = 0, group = FirstGroupSlot;
  // Each half is packed from its start: with slots 0, 2 and 6 present, entries 0 and 1 hold 0 and
  // 2, and entry 5 holds 6. Allies are not listed.
  for (int k = 0; k < QueryableSlots; ++k) {
    if (IsSlotEmpty(k)) continue;
    if (k < FirstGroupSlot) list[party++] = k;
    else list[group++] = k;
  }
}

void AddToPresentSlotList(int k) {
  if (k < 0 || k >= QueryableSlots) return;
  const int first = k < FirstGroupSlot ? 0 : FirstGroupSlot;
  // One bound serves both halves because each is five entries long. When the half is full, k is
  // dropped; a slot already listed is not noticed.
  for (int i = first; i < first + FirstGroupSlot; ++i)
    if (g_BattleState.presentSlots[i] == NoSlot) {
      g_BattleState.presentSlots[i] = k;
      return;
    }
}

void RemoveFromPresentSlotList(int k) {
  auto& list = g_BattleState.presentSlots;
  for (int i = 0; i < QueryableSlots; ++i) {
    if (list[i] != k) continue;
    const int end = i < FirstGroupSlot ? FirstGroupSlot : QueryableSlots;
    // Later entries of the same half move up to keep it packed: a party half of 0, 2, 4 becomes 0,
    // 4, none when slot 2 goes.
    for (int j = i; j + 1 < end; ++j) list[j] = list[j + 1];
    list[end - 1] = NoSlot;
    return;
  }
}

// --- destination queue and used effects ------------------------------------------------

int PushDestination(int k, int cell) {
  BattleUnit* u = Unit(k);
  // A full queue refuses the new cell and keeps the two it has.
  if (u == nullptr || static_cast<int>(u->destinations.size()) >= MaxQueuedDestinations) return 0;
  u->destinations.push_back(cell);
  return 1;
}

int PopDestination(int k, int* out) {
  BattleUnit* u = Unit(k);
  if (u == nullptr || u->destinations.empty()) return 0;
  *out = u->destinations.front();
  u->destinations.erase(u->destinations.begin());
  return 1;
}

void ClearDestinations(int k) {
  if (BattleUnit* u = Unit(k)) u->destinations.clear();
}
void ClearAllDestinations() {
  for (auto& u : g_BattleState.units) u.destinations.clear();
}

int AddUnitEffect(int k, int number, int kind, int a, int b) {
  BattleUnit* u = Unit(k);
  if (u == nullptr) return 0;
  // An effect number is listed once per unit. Adding 2 and 1, then 3 and 0 under the same number
  // leaves 5 and 1; the first kind stays, and the 0 returned means that no entry was added.
  for (UsedEffect& e : u->effects)
    if (e.number == number) {
      e.a += a;
      e.b += b;
      return 0;
    }
  u->effects.push_back({static_cast<std::uint16_t>(number), static_cast<std::uint8_t>(kind), a, b});
  return 1;
}

int FindUnitEffect(int k, int number, UsedEffect* out) {
  const BattleUnit* u = Unit(k);
  if (u == nullptr) return 0;
  for (const UsedEffect& e : u->effects)
    if (e.number == number) {
      if (out != nullptr) *out = e;
      return 1;
    }
  return 0;
}
int HasUnitEffect(int k, int number) { return FindUnitEffect(k, number, nullptr); }
int GetUnitEffect(int k, int n, UsedEffect* out) {
  const BattleUnit* u = Unit(k);
  if (u == nullptr || n < 0 || static_cast<std::size_t>(n) >= u->effects.size()) return 0;
  if (out != nullptr) *out = u->effects[static_cast<std::size_t>(n)];
  return 1;
}
int CountUnitEffects(int k) { return IsValidSlot(k) ? static_cast<int>(Unit(k)->effects.size()) : 0; }
void ClearUnitEffects(int k) {
  if (BattleUnit* u = Unit(k)) u->effects.clear();
}
void ClearAllUnitEffects() {
  for (auto& u : g_BattleState.units) u.effects.clear();
}

// --- counted lists -----------------------------------------------------------------------

void AddHitRecord(int unit, int critical, int hit, int damage) {
  for (HitRecord& r : g_BattleState.hits)
    if (r.unit == unit) {
      // Zero does not overwrite, so a later blow that misses cannot erase an earlier hit or
      // critical. Damage is summed instead: 12 and then 5 gives 17, kept in 16 bits.
      if (critical != 0) r.critical = critical;
      if (hit != 0) r.hit = hit;
      r.damage = static_cast<std::int16_t>(r.damage + damage);
      return;
    }
  g_BattleState.hits.push_back({unit, critical, hit, static_cast<std::int16_t>(damage)});
}

int FindHitRecord(int unit, HitRecord* out) {
  for (const HitRecord& r : g_BattleState.hits)
    if (r.unit == unit) {
      if (out != nullptr) *out = r;
      return 1;
    }
  return 0;
}

namespace {
bool ListedIn(const std::vector<UnitRecordEntry>& list, int unit) {
  return std::any_of(list.begin(), list.end(), [unit](const UnitRecordEntry& e) { return e.unit == unit; });
}
void AddOnce(std::vector<UnitRecordEntry>& list, int unit) {
  if (ListedIn(list, unit)) return;
  const BattleUnit* u = Unit(unit);
  // The record pointer is taken now, so the entry still leads to this fighter if the slot is later
  // given to another unit.
  list.push_back({unit, u != nullptr ? u->fighter : nullptr});
}
}  // namespace

void AddFallen(int unit) { AddOnce(g_BattleState.fallen, unit); }
int IsFallen(int unit) { return ListedIn(g_BattleState.fallen, unit); }
void AddLeftField(int unit) { AddOnce(g_BattleState.leftField, unit); }
int HasLeftField(int unit) { return ListedIn(g_BattleState.leftField, unit); }
void RemoveFallen(int unit) {
  auto& list = g_BattleState.fallen;
  list.erase(std::remove_if(list.begin(), list.end(), [unit](const UnitRecordEntry& e) { return e.unit == unit; }),
             list.end());
}
void AddDefeatedFoe(const UnitRecord* r) {
  if (r == nullptr) return;
  // The values are copied out, so the entry does not depend on the record afterwards. Equal foes
  // each get an entry of their own.
  g_BattleState.defeatedFoes.push_back({UnitTemplateNumber(*r), UnitLevel(*r), TplByte(*r, TplExpClass),
                                        TplByte(*r, TplExpClass + 1), TplByte(*r, TplExpClass + 2),
                                        TplByte(*r, TplExpClass + 3)});
}

// --- candidate queries -----------------------------------------------------------------

int CandidateAt(int n) { return n >= 0 && n < BattleSlotCount ? g_CandidateSlots[static_cast<std::size_t>(n)] : NoSlot; }

int ListLowestHp(int a) {
  ResetCandidates();
  std::int32_t best = 0;
  int n = 0;
  for (int k = 0; k < QueryableSlots; ++k) {
    if (!IsCandidate(a, k)) continue;
    const std::int32_t hp = WorkingValue(k, ValHp);
    // The test for n == 0 lets the first candidate set the mark, whatever its HP. With HP 30, 12
    // and 12 in slots 5, 6 and 7, slot 5 is listed first, slot 6 empties the list and slot 7 ties,
    // so 6 and 7 remain and 2 is returned.
    if (n == 0 || hp < best) {
      ResetCandidates();
      n = 0;
      best = hp;
    }
    if (hp == best) n = Push(k, n);
  }
  return n;
}

int ListHighestMp(int a) {
  ResetCandidates();
  std::int32_t best = 0;
  int n = 0;
  // The loop covers all sixteen slots, but allies are never active, so IsCandidate drops them.
  for (int k = 0; k < BattleSlotCount; ++k) {
    if (!IsCandidate(a, k)) continue;
    const std::int32_t mp = WorkingValue(k, ValMp);
    if (n == 0 || mp > best) {
      ResetCandidates();
      n = 0;
      best = mp;
    }
    if (mp == best) n = Push(k, n);
  }
  return n;
}

int ListDefenders(int a) {
  ResetCandidates();
  int n = 0;
  for (int k = 0; k < BattleSlotCount; ++k)
    if (IsCandidate(a, k) && Unit(k)->command == CommandDefend) n = Push(k, n);
  return n;
}

int ListHatedType(int a) {
  ResetCandidates();
  const BattleUnit* u = Unit(a);
  // Unlike the other queries, this one needs a real unit: NoSlot has no record to take a rival
  // from and yields 0.
  if (u == nullptr || u->fighter == nullptr) return 0;
  const std::uint16_t hated = UnitRival(*u->fighter);
  if (hated == 0xffff) return 0;
  int n = 0;
  for (int k = 0; k < BattleSlotCount; ++k) {
    const BattleUnit* v = Unit(k);
    if (IsCandidate(a, k) && v->fighter != nullptr && UnitTemplateNumber(*v->fighter) == hated) n = Push(k, n);
  }
  return n;
}
