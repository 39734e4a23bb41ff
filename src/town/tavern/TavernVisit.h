#pragma once
// One visit to the tavern: the guests staying in town, the candidates
// standing in the room and the free cells they take, the servings and the
// bill, the information points.

#include <array>
#include <cstdint>

#include "event/slots/EventSlot.h"
#include "ui/room/RoomGrids.h"

inline constexpr int TavernGuestMax = 8;
inline constexpr int InfoPointsStart = 10;
inline constexpr int InfoPointsMax = 100;

struct TavernVisit {
  std::array<int, TavernGuestMax> guests{};
  int guestCount = 0;
  std::array<int, RoomGuestCellCount + 1> freeCells{};  // ends in -1
  std::array<std::int32_t, EventSlotCount> infoPoints{};
  int servings = 0;
  std::int64_t bill = 0;
  int drinkFlag = 0;
  int excluded = -1;
};
extern TavernVisit g_TavernVisit;

// Empties the visit, fills the free cells and the information points.
void ResetTavernVisit();
// Lists the guests of the current town (party status 4, then 3 in state 3;
// at most eight), raises them near the leader's level and stands the
// candidates among them in the room.
void GatherTavernGuests();
// A random free cell taken off the list; -1 when none is left.
int TakeFreeCell();
void ReturnFreeCell(int cell);
// Adds the character to the candidates on a free cell: its entry, or -1
// when the list is full or no cell is free (it then stays without a figure).
int AddTavernCandidate(int chara);
// Takes the entry off the list; its cell goes back to the free cells.
void RemoveTavernCandidate(int entry);
// JoinWillingness with its average liking toward the party.
int GuestWillingness(int chara);
// Whether the candidate of that entry may be offered: not the excluded one,
// liking every member at least 10 and them all at least 50 on average, and
// willing to join.
bool IsRecruitable(int entry);

// What a candidate says when offered: an imported companion meeting the
// hero for the first time, one back after a month or more away, any other
// speaker, or one who cannot speak.
enum class OfferLineKind : int { FirstMeeting, LongAway, Plain, Silent };
OfferLineKind RecruitOfferKind(int chara);
// The line of that kind before the speech style is applied.
const char* RecruitOfferText(OfferLineKind kind);
