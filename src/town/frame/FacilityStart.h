#pragma once
// How a town facility is started from the building entry and how it reports
// its end. The building entry fills a FacilityBlock with the facility's code
// and running 1, calls StartFacility and waits until running is 0 again.
//
// Every facility is one task that sets SubScreenState to 0 on entry and runs,
// over and over, the handler its current value selects; it ends at a value it
// has no handler for. Its completion saves (AutoSave) first and clears the
// block's running flag last. A facility that a running quest page closes
// never starts: the closed-door notice is shown instead and nothing is saved.

#include <cstdint>

#include "camp/screen/CampWords.h"  // SubScreenState, SubScreenInnerState (shared with the camp)
#include "ui/room/RoomGrids.h"

struct FacilityBlock {
  std::int32_t code;     // FacilityCode; 3 after the closed-door notice took over
  std::int32_t running;  // 1 while the facility (or the notice) runs
};

// Facility codes.
inline constexpr int FacilityTemple = 4100;
inline constexpr int FacilityAudienceHall = 4200;
inline constexpr int FacilityAudienceHallFirst = 4200;
inline constexpr int FacilityAudienceHallSecond = 4201;
inline constexpr int FacilityAudienceHallThird = 4202;
inline constexpr int FacilityAudienceHallMonthTown = 4203;
inline constexpr int FacilityStore4 = 4300;
inline constexpr int FacilityStore8 = 4301;
inline constexpr int FacilityMagicHouse = 4400;
inline constexpr int FacilityInn1 = 4500;
inline constexpr int FacilityInn2 = 4501;
inline constexpr int FacilityTavern = 4600;
// The block's code once the closed-door notice runs in the facility's place.
inline constexpr int FacilityCodeClosedNotice = 3;

// The facility numbers a quest page closes (FacilityClosed).
inline constexpr int FacilityNumberInn = 0;
inline constexpr int FacilityNumberStore = 1;
inline constexpr int FacilityNumberMagicHouse = 2;
inline constexpr int FacilityNumberTavern = 3;
inline constexpr int FacilityNumberTemple = 4;
inline constexpr int FacilityNumberAudienceHall = 5;

// The text of the closed-door notice.
inline constexpr int ClosedDoorNoticeText = 3;

// Copy of the running facility's code; the audience hall, the inn and the
// general store change it while they run.
extern std::int32_t CurrentFacilityCode;

// The code of the facility whose own screen is up, 0 when none (a closed
// store or tavern and the closed-door notice show none).
int FacilityScreenCode();

// Starts the facility the block's code names (nothing for an unknown code:
// running is cleared at once).
void StartFacility(FacilityBlock* block);
void StartTavern(FacilityBlock* block);
void StartAudienceHall(FacilityBlock* block);
void StartInn(FacilityBlock* block);
void StartGeneralStore(FacilityBlock* block);
void StartMagicHouse(FacilityBlock* block);
void StartTemple(FacilityBlock* block);

// The completion every facility task ends with, returned or killed: the
// save, then whatever its screens left up (TakeDownFacilityScreen), then the
// running flag. The tavern's also hides the profile panel; the temple's and
// the audience hall's are the same as the others'.
void FacilityCompletion(std::uintptr_t block);
void TavernCompletion(std::uintptr_t block);
void RoomCompletion(std::uintptr_t block);

// The tests of the field and the program's own test entry script the
// facilities through this: with `scripted` set, StartFacility starts nothing
// and ends at once, counting what it was asked for.
struct FacilityStartSeam {
  int scripted = 0;
  int started = 0;
  int lastCode = 0;
  int closedNotices = 0;  // notices shown in a closed facility's place
};
extern FacilityStartSeam g_FacilitySeam;

// The room of a facility code (the tavern's for an unknown code).
RoomKind RoomOfFacility(int facilityCode);
