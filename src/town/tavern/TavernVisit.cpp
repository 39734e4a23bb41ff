#include "town/tavern/TavernVisit.h"

#include <algorithm>

#include "battle/results/PartyLoyalty.h"
#include "camp/dismiss/DismissRules.h"
#include "engine/program/SceneWords.h"
#include "hooks/EventHooks.h"
#include "town/frame/RoomFigures.h"
#include "world/common/GameRandom.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"

TavernVisit g_TavernVisit;

namespace {

constexpr int kStandsWhenWilling = 30;  // rand % 100 at least this
constexpr int kRecruitRelationMin = 10;
constexpr int kRecruitAverageMin = 50;

void AddGuests(int town, int partyStatus, int state) {
  TavernVisit& v = g_TavernVisit;
  if (CountCharasAt(town, partyStatus, state, 0) == 0) return;
  int id = 0;
  // The cursor walks the table once: the loop is bounded by its size.
  while (v.guestCount < TavernGuestMax && NextCharaAt(&id) != 0)
    v.guests[static_cast<std::size_t>(v.guestCount++)] = id;
}

}  // namespace

void ResetTavernVisit() {
  g_TavernVisit = TavernVisit{};
  g_TavernVisit.guests.fill(-1);
  for (int i = 0; i < RoomGuestCellCount; ++i)
    g_TavernVisit.freeCells[static_cast<std::size_t>(i)] = RoomGuestCells[static_cast<std::size_t>(i)];
  g_TavernVisit.freeCells[RoomGuestCellCount] = -1;
  g_TavernVisit.infoPoints.fill(InfoPointsStart);
  ClearTavernCandidates();
}

int TakeFreeCell() {
  auto& cells = g_TavernVisit.freeCells;
  int n = 0;
  while (n < RoomGuestCellCount && cells[static_cast<std::size_t>(n)] >= 0) ++n;
  if (n == 0) return -1;
  const int k = Random() % n;
  const int cell = cells[static_cast<std::size_t>(k)];
  for (int i = k; i < n; ++i) cells[static_cast<std::size_t>(i)] = cells[static_cast<std::size_t>(i + 1)];
  return cell;
}

void ReturnFreeCell(int cell) {
  auto& cells = g_TavernVisit.freeCells;
  if (cell < 0) return;
  for (int i = 0; i < RoomGuestCellCount; ++i) {
    if (cells[static_cast<std::size_t>(i)] == cell) return;
    if (cells[static_cast<std::size_t>(i)] < 0) {
      cells[static_cast<std::size_t>(i)] = cell;
      cells[static_cast<std::size_t>(i + 1)] = -1;
      return;
    }
  }
}

int AddTavernCandidate(int chara) {
  int entry = -1;
  for (int j = 0; j < CandidateSlotCount && entry < 0; ++j)
    if (TavernCandidates[static_cast<std::size_t>(j)].chara < 0) entry = j;
  if (entry < 0) return -1;
  const int cell = TakeFreeCell();
  if (cell < 0) return -1;
  TavernCandidates[static_cast<std::size_t>(entry)] = {chara, cell};
  TavernCandidateCount = std::max<std::int32_t>(TavernCandidateCount, entry + 1);
  return entry;
}

void RemoveTavernCandidate(int entry) {
  if (entry < 0 || entry >= CandidateSlotCount) return;
  TavernCandidate& c = TavernCandidates[static_cast<std::size_t>(entry)];
  ReturnFreeCell(c.cell);
  c = {-1, -1};
  while (TavernCandidateCount > 0 && TavernCandidates[static_cast<std::size_t>(TavernCandidateCount - 1)].chara < 0)
    --TavernCandidateCount;
}

int GuestWillingness(int chara) { return JoinWillingness(chara, AverageLikingToParty(chara)); }

void GatherTavernGuests() {
  const int town = CurrentTownIndex();
  if (town < 0) return;
  AddGuests(town, 4, 0);
  AddGuests(town, 3, 3);
  TavernVisit& v = g_TavernVisit;
  for (int i = 0; i < v.guestCount; ++i) {
    const int id = v.guests[static_cast<std::size_t>(i)];
    if (UnitRecord* u = GetCharaUnit(id)) SetUnitLevel(1, u, RandomLevelNearLeader(), 1);
  }
  for (int i = 0; i < v.guestCount; ++i) {
    const int id = v.guests[static_cast<std::size_t>(i)];
    if (IsAwayOnQuest(id)) continue;
    if (GuestWillingness(id) >= JoinThreshold && Random() % 100 < kStandsWhenWilling) continue;
    AddTavernCandidate(id);
  }
}

bool IsRecruitable(int entry) {
  if (entry < 0 || entry >= CandidateSlotCount) return false;
  const int id = TavernCandidates[static_cast<std::size_t>(entry)].chara;
  if (id < 0 || id == g_TavernVisit.excluded || FindPartySlot(id) != NoPartySlot) return false;
  int sum = 0, n = 0;
  for (int slot = 0; slot < PartySlotCount; ++slot) {
    if (!IsPartySlotUsed(slot)) continue;
    const int r = GetRelation(id, PartyMember(slot));
    if (r < kRecruitRelationMin) return false;
    sum += r;
    ++n;
  }
  if (n > 0 && sum / n < kRecruitAverageMin) return false;
  return GuestWillingness(id) >= JoinThreshold;
}
