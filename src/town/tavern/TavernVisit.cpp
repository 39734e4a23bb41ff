/*
 * Keeps the bookkeeping of one tavern visit: which guests are in town, who stands in the room on
 * which cell, and who may be recruited with what line. The state is shared between g_TavernVisit
 * and the candidate table, where a negative chara marks an empty entry. ResetTavernVisit has to
 * run before GatherTavernGuests, which appends to the guest list and draws cells from the free
 * list. Candidates are addressed by entry number afterwards, so removing one leaves the others in
 * their places.
 */
#include "town/tavern/TavernVisit.h"

#include <algorithm>

#include "battle/results/PartyLoyalty.h"
#include "camp/dismiss/DismissRules.h"
#include "engine/program/SceneWords.h"
#include "event/story/SageQuestServices.h"
#include "event/story/StoryEvents.h"
#include "town/frame/RoomFigures.h"
#include "world/common/GameRandom.h"
#include "shell/GameHeader.h"
#include "world/gen/roster/Roster.h"
#include "world/records/CharaRecord.h"
#include "world/state/Party.h"
#include "world/state/ScenarioFlags.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"

TavernVisit g_TavernVisit;

namespace {

constexpr int kStandsWhenWilling = 30;  // rand % 100 at least this
constexpr int kRecruitRelationMin = 10;
constexpr int kRecruitAverageMin = 50;
constexpr int kNotTravelling = 0;  // party status

// The characters staying in the town who do not travel with the party, in
// the state (and sub-state, 0 any) given.
void AddGuests(int town, int state, int subState) {
  TavernVisit& v = g_TavernVisit;
  if (CountCharasAt(town, kNotTravelling, state, subState) == 0) return;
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
  // The extra last element holds the end mark even when every cell is free, so TakeFreeCell can
  // shift the list without reading past the array.
  g_TavernVisit.freeCells[RoomGuestCellCount] = -1;
  g_TavernVisit.infoPoints.fill(InfoPointsStart);
  ClearTavernCandidates();
}

int TakeFreeCell() {
  auto& cells = g_TavernVisit.freeCells;
  int n = 0;
  while (n < RoomGuestCellCount && cells[static_cast<std::size_t>(n)] >= 0) ++n;
  // An empty list has to leave here, because the modulo below would divide by zero.
  if (n == 0) return -1;
  const int k = Random() % n;
  const int cell = cells[static_cast<std::size_t>(k)];
  // Closes the gap and moves the end mark along with it. With cells 4, 7, 9, -1 and k = 1, cell 7
  // is handed out and 4, 9, -1 remains.
  for (int i = k; i < n; ++i) cells[static_cast<std::size_t>(i)] = cells[static_cast<std::size_t>(i + 1)];
  return cell;
}

void ReturnFreeCell(int cell) {
  auto& cells = g_TavernVisit.freeCells;
  if (cell < 0) return;
  for (int i = 0; i < RoomGuestCellCount; ++i) {
    // A cell already on the list is not added twice, otherwise two figures could later be given
    // the same cell.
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
  // The cell is taken only after an empty entry is found, so a full candidate list does not use up
  // a cell.
  const int cell = TakeFreeCell();
  if (cell < 0) return -1;
  TavernCandidates[static_cast<std::size_t>(entry)] = {chara, cell};
  // The count is one past the highest used entry, not the number of candidates. Filling a hole at
  // entry 1 while entry 3 is in use leaves it at 4.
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
  // Those free to go first, then those living under another name (state and
  // sub-state 3).
  AddGuests(town, CharaPresent, 0);
  AddGuests(town, CharaAlias, CharaAlias);
  TavernVisit& v = g_TavernVisit;
  for (int i = 0; i < v.guestCount; ++i) {
    const int id = v.guests[static_cast<std::size_t>(i)];
    if (UnitRecord* u = GetCharaUnit(id)) SetUnitLevel(1, u, RandomLevelNearLeader(), 1);
  }
  for (int i = 0; i < v.guestCount; ++i) {
    const int id = v.guests[static_cast<std::size_t>(i)];
    if (IsAwayOnQuest(id)) continue;
    // A willing guest is left out when the draw is below 30, so about 70 in 100 of them stand in
    // the room. An unwilling guest skips the draw and is always tried.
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
    // One member liked less than 10 settles it, however high the average would be.
    if (r < kRecruitRelationMin) return false;
    sum += r;
    ++n;
  }
  // The division drops the fraction: a sum of 149 over three members gives 49 and fails, 150 gives
  // 50 and passes. An empty party skips the test.
  if (n > 0 && sum / n < kRecruitAverageMin) return false;
  return GuestWillingness(id) >= JoinThreshold;
}

OfferLineKind RecruitOfferKind(int chara) {
  const UnitRecord* u = GetCharaUnit(chara);
  if (u == nullptr || TplByte(*u, tpl::Speech) != 1) return OfferLineKind::Silent;
  const bool imported = chara >= RosterFirstImported && chara < RosterFirstImported + RosterImportedSlots;
  if (imported && TestMetBit(UnitTemplateNumber(*u), UnitPortrait(*u)) == 0) return OfferLineKind::FirstMeeting;
  const CharaRecord* record = GetCharaRecord(chara);
  // A stamp of 0 was never set by a parting: nobody to have missed.
  const std::uint64_t month = static_cast<std::uint64_t>(std::max<std::uint16_t>(g_GameHeader.daysPerMonth, 1)) *
                              static_cast<std::uint64_t>(std::max<std::int32_t>(g_GameHeader.unitsPerDay, 1));
  // Only whole months count. With 30 days of 24 units a month is 720 units, so 719 units away
  // still gives Plain and 720 gives LongAway. The clock test comes first so that a stamp ahead of
  // the clock is never subtracted.
  if (record != nullptr && record->timeStamp != 0 && g_GameHeader.clock > record->timeStamp &&
      (g_GameHeader.clock - record->timeStamp) / month != 0)
    return OfferLineKind::LongAway;
  return OfferLineKind::Plain;
}

const char* RecruitOfferText(OfferLineKind kind) {
  switch (kind) {
    case OfferLineKind::FirstMeeting: return "⑫、⑳⑥⑩。行く先々で噂は聞いているけど、初めて会った気がしない②。";
    case OfferLineKind::LongAway: return "⑳⑥、ひさしぶり⑩！";
    case OfferLineKind::Plain: return "①も一緒に冒険したい②！";
    case OfferLineKind::Silent: break;
  }
  return "♪♪♪♪♪♪♪";
}
