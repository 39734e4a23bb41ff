/*
 * Takes a facility's figures, service room and windows down while another screen covers them, and
 * rebuilds them afterwards. The hide records which figures stood there before it removes them; the
 * show copies that record, clears it, brings back the windows and the service room, then places
 * the figures. The full take-down drops the record, so a show that follows it does nothing.
 */
#include "town/frame/FacilityCover.h"

#include <cstddef>

#include "camp/belongings/HoldingCounts.h"
#include "ui/hud/FieldHud.h"
#include "town/frame/FacilityMenu.h"
#include "town/frame/FacilityStart.h"
#include "town/frame/FacilityWindows.h"
#include "ui/room/RoomFigures.h"

namespace {

constexpr int kStorePageKind = 5;
constexpr int kTavernPageKind = 7;

// What the hide took down of the room's figures.
struct FiguresAside {
  bool aside = false;
  int partyCount = 0;      // party slots whose sprites were made
  bool candidates = false;  // the tavern's candidates stood in the room
};
FiguresAside g_figures;

// Gives the highest filled index plus one, not the number of sprites: with indexes 0 and 2 filled
// it returns 3, so a gap does not cut off a later slot.
int MadeCount(const auto& sprites) {
  int count = 0;
  for (std::size_t i = 0; i < sprites.size(); ++i)
    if (sprites[i] != nullptr) count = static_cast<int>(i) + 1;
  return count;
}

}  // namespace

int FacilityScreenOpen(int sceneKind) {
  const int code = FacilityScreenCode();
  switch (sceneKind) {
    case kStorePageKind: return code == FacilityStore4 || code == FacilityStore8 ? 1 : 0;
    case kTavernPageKind: return code == FacilityTavern ? 1 : 0;
    default: return code != 0 ? 1 : 0;
  }
}

void HideFacilityScreen(int) {
  // A second hide before a show must keep the first record, because counting again after the
  // removal would lose what stood.
  if (!g_figures.aside) {
    g_figures = {true, MadeCount(PartyFigureSprites), MadeCount(CandidateFigureSprites) != 0};
    RemovePartyFigures();
    RemoveCandidateFigures();
  }
  SetServiceRoomAside();
  SetFacilityWindowsAside();
}

void ShowFacilityScreen(int) {
  if (!g_figures.aside) return;
  const FiguresAside was = g_figures;
  g_figures = {};
  BringFacilityWindowsBack();
  BringServiceRoomBack();
  // The grid is cleared once, ahead of both placements; a reset between them would forget the
  // cells the party had just taken.
  if (was.partyCount > 0 || was.candidates) RoomGridOccupancy.Reset();
  if (was.partyCount > 0) PlacePartyFigures(was.partyCount);
  if (was.candidates) PlaceCandidateFigures(TavernCandidateCount);
  if (FacilityScreenCode() != 0) SetHudModeB4();
}

void TakeDownFacilityScreen() {
  g_figures = {};
  CloseServiceRoom();
  CloseFacilityWindows();
  RemovePartyFigures();
  RemoveCandidateFigures();
  HideHoldingCounts();
}
