/*
 * Keeps the trip's saved block and moves the party between the two worlds. The trip state in the
 * block drives everything: a first offer raises it, the departure sets it under way, and the goal
 * or a wipe-out closes it. Readers go through TripState and ReturnPlace, which check the saved
 * numbers before they are used as indexes. The return place must be drawn and the departure party
 * stored before a way home can use them. Most of the code is built for the deluxe edition alone.
 */
#include "event/story/OtherWorldTrip.h"

#include <cstring>

#include "edition/Edition.h"
#include "world/state/SceneWords.h"
#include "event/story/SageQuests.h"
#include "field/life/MapUnitOps.h"
#include "field/main/FieldAction.h"
#include "field/main/FieldAutoSave.h"
#include "field/nav/Navigation.h"
#include "field/view/FieldView.h"
#include "world/records/GameHeader.h"
#include "shell/PersistentData.h"
#include "shell/save/SaveGame.h"
#include "world/records/ScenarioSlot.h"
#include "town/temple/SealedRoutes.h"
#include "world/common/GameRandom.h"
#include "world/records/OtherWorldBlock.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"
#include "world/tables/GameTables.h"

namespace {

constexpr std::uint8_t kPresets[4][GrowthFactorCount] = {
    {8, 1, 2, 7, 2, 3, 3, 2},
    {3, 1, 3, 2, 3, 5, 7, 3},
    {2, 6, 7, 2, 3, 3, 2, 4},
    {3, 3, 3, 3, 8, 3, 3, 3},
};
// Added to factor 0 only: under option 1 its preset 8 becomes 12 or 13, while factor 1 becomes 1
// or 2.
constexpr int kMaxHpBonus = 4;
constexpr int kCharacterMode = 1;

[[maybe_unused]] OtherWorldBlock& B() { return g_OtherWorldBlock; }

// Tests against the scenario's own town list as well as the limit of four, because a valid number
// is used directly as an index into that list.
[[maybe_unused]] bool ValidTown(int town) {
  return town >= 0 && town < ReturnTownCount && town < static_cast<int>(g_ScenarioHeader.towns.size());
}

}  // namespace

int SageTheme() {
  switch (ScenarioRoute().flag) {
    case 58:
    case 54:
    case 56: return SageThemeBox;
    case 55: return SageThemeHorn;
    default: return SageThemeMagic;
  }
}

const std::uint8_t* SummoningPreset(int option) { return option >= 1 && option <= 4 ? kPresets[option - 1] : nullptr; }

#if defined(ORV_EDITION_DELUXE)

int SummoningPending() { return g_GameHeader.summonPrologueShown == 0 ? 1 : 0; }
void SetSummoningDone() { g_GameHeader.summonPrologueShown = 1; }

// Both lookups are checked before the first write, so an unknown option or a missing hero leaves
// the unit as it was.
int GiveSummoningGift(int option) {
  const std::uint8_t* preset = SummoningPreset(option);
  UnitRecord* hero = GetCharaUnit(0);
  if (preset == nullptr || hero == nullptr) return 0;
  for (int i = 0; i < GrowthFactorCount; ++i) {
    int v = preset[i] + Random() % 2;
    if (i == 0) v += kMaxHpBonus;
    SetTplByte(*hero, tpl::Growth + i, static_cast<std::uint8_t>(v));
  }
  // The level must be read before the next line sets its byte to 0; the climb back to that level
  // then works with the new growth factors.
  const int level = UnitLevel(*hero);
  SetUnitLevelByte(*hero, 0);
  SetUnitLevel(kCharacterMode, hero, level, 1);
  return 1;
}

void MakeSage() {
  std::memset(&B().sage, 0, sizeof B().sage);
  CreateUnit(SageTemplate, 0, &B().sage, 0, 0);
}

// The mask gives a town from 0 to 3, matching ReturnTownCount. Every departure slot gets the empty
// mark, so the ways home skip them until a departure has filled them.
void ChooseOtherWorldReturn() {
  const int town = Random() & 3;
  int x = 0, y = 0;
  DrawOpenTownCell(town, &x, &y);
  B().returnTown = town;
  B().returnX = x;
  B().returnY = y;
  for (int s = 0; s < TripPartySize; ++s) B().departureParty[s] = TripSlotEmpty;
  B().tripState = TripNotYet;
}

void CopySageUnit(UnitRecord* out) {
  if (out != nullptr) std::memcpy(out, &B().sage, sizeof *out);
}

// Falls back to TripNotYet when either the state or the return town is out of range: a state under
// way with return town 7 reads as no trip.
int TripState() {
  const int state = B().tripState;
  if (state < TripNotYet || state > TripGoalDone) return TripNotYet;
  if (B().returnTown < 0 || B().returnTown >= ReturnTownCount) return TripNotYet;
  return state;
}

// The out values are written only on success, and callers pass null for those they don't need.
// Both coordinates fall back together: in a town 20 wide, x 20 is already outside, so the entrance
// replaces y too.
int ReturnPlace(int* town, int* x, int* y, int* facing) {
  const int t = B().returnTown;
  if (!ValidTown(t)) return 0;
  const TownRecord& r = g_ScenarioHeader.towns[static_cast<std::size_t>(t)];
  int cx = B().returnX, cy = B().returnY;
  if (cx < 0 || cy < 0 || cx >= r.width || cy >= r.height) {
    cx = r.entranceX;
    cy = r.entranceY;
  }
  int f = B().returnFacing;
  if (f < 0 || f > 3) f = FacingNorth;
  if (town != nullptr) *town = t;
  if (x != nullptr) *x = cx;
  if (y != nullptr) *y = cy;
  if (facing != nullptr) *facing = f;
  return 1;
}

int SageIsHere() {
  const int state = TripState();
  if (state < TripToldOfSage || state > TripUnderWay) return 0;
  if (WorkingWorldIndex() != MainWorldIndex || LocationKind != LocationTown) return 0;
  int town = 0;
  // The town is compared only after ReturnPlace succeeds; otherwise its starting 0 would pass for
  // town 0.
  return ReturnPlace(&town, nullptr, nullptr, nullptr) && g_SceneBlock.worldPlaceIndex == town ? 1 : 0;
}

int PartyAtSage() {
  if (!SageIsHere()) return 0;
  int x = 0, y = 0;
  // The result can be ignored, since SageIsHere has just had a success from the same call.
  ReturnPlace(nullptr, &x, &y, nullptr);
  return g_SceneBlock.townX == x && g_SceneBlock.townY == y ? 1 : 0;
}

// Answers 1 once: the state it leaves behind fails its own test on the next call.
int TakeFirstOffer() {
  if (TripState() != TripToldOfSage) return 0;
  B().tripState = TripOffered;
  return 1;
}

// Sets the world cell as well as the town cell, so that leaving the town starts from the town's
// own place on the map. Without a valid return place the scene stays untouched.
void PlaceAtReturnCell() {
  int town = 0, x = 0, y = 0, facing = FacingNorth;
  if (!ReturnPlace(&town, &x, &y, &facing)) return;
  const TownRecord& r = g_ScenarioHeader.towns[static_cast<std::size_t>(town)];
  LocationKind = LocationTown;
  CurrentScene = LocationTown;
  g_SceneBlock.worldX = r.x;
  g_SceneBlock.worldY = r.y;
  g_SceneBlock.worldPlaceKind = LocationIndexTown;
  g_SceneBlock.worldPlaceIndex = town;
  g_SceneBlock.townX = x;
  g_SceneBlock.townY = y;
  g_SceneBlock.townFacing = facing;
  ClearMapUnits();
  CenterFieldView();
}

// The party and facing are stored before the save, while the state changes only after it. A slot
// that is no summary slot gets no checkpoint and counts as a failed save, yet the trip goes on.
int DepartForOtherWorld() {
  for (int s = 0; s < TripPartySize; ++s) B().departureParty[s] = PartyMember(s);
  B().returnFacing = g_SceneBlock.townFacing;
  const int slot = g_GameHeader.slotNumber;
  SaveFailure failure;
  const int saved = IsSummarySlot(slot) ? SaveGame(slot + CheckpointSlotOffset, 0, &failure) : 0;
  // The checkpoint the party comes back to when it falls there: a player
  // who was not told it failed would trust it.
  if (!saved) NoteFailedFieldSave(failure);
  SwitchWorld(SecondWorldIndex);
  LocationKind = LocationWorldMap;
  CurrentScene = LocationWorldMap;
  StandOnWorldCell(B().arrivalX, B().arrivalY);
  int facing = B().arrivalFacing;
  g_SceneBlock.worldFacing = facing >= 0 && facing <= 3 ? facing : FacingNorth;
  B().tripState = TripUnderWay;
  ClearMapUnits();
  CenterFieldView();
  return saved;
}

// Only members marked away and not already in the party are brought back. Each takes the first
// free slot, which need not be his old one.
void ComeHomeFromGoal() {
  PlaceAtReturnCell();
  for (int s = 0; s < TripPartySize; ++s) {
    const int id = B().departureParty[s];
    CharaRecord* c = id >= 0 && id != TripSlotEmpty ? GetCharaRecord(id) : nullptr;
    if (c == nullptr || c->state != CharaAway || FindPartySlot(id) != NoPartySlot) continue;
    int free = -1;
    for (int k = 0; k < PartySlotCount && free < 0; ++k)
      if (!IsPartySlotUsed(k)) free = k;
    // Slots only fill up in this loop, so once none is free no later member could find one.
    if (free < 0) break;
    c->state = CharaPresent;
    c->subState = CharaPresent;
    c->unit.working[ValHp] = c->unit.working[ValMaxHp];
    PartyAdd(free, id);
  }
  SwitchWorld(MainWorldIndex);
}

void FinishTrip() { B().tripState = TripGoalDone; }

namespace {

void StandUp(int slot, int id) {
  CharaRecord* c = GetCharaRecord(id);
  if (c == nullptr) return;
  c->state = CharaPresent;
  c->subState = CharaPresent;
  c->unit.status = 0;
  for (int i = 0; i < 8; ++i) c->unit.statusTurns[i] = 0;
  c->unit.working[ValHp] = 1;
  PartyAdd(slot, id);
}

// The departure party back in its slots, standing at 1 HP, statuses gone;
// the hero stands in any case.
void StandDeparturePartyUp() {
  std::int32_t ids[TripPartySize];
  for (int s = 0; s < TripPartySize; ++s) ids[s] = B().departureParty[s];
  // With all slots emptied first, the FindPartySlot test below catches only an id stored twice,
  // not a member's old place.
  for (int s = 0; s < PartySlotCount; ++s) SetPartySlot(s, NoPartySlot);
  for (int s = 0; s < TripPartySize && s < PartySlotCount; ++s) {
    const int id = ids[s];
    if (id < 0 || id == TripSlotEmpty || FindPartySlot(id) != NoPartySlot) continue;
    StandUp(s, id);
  }
  if (FindPartySlot(0) == NoPartySlot) {
    for (int s = 0; s < PartySlotCount; ++s)
      if (!IsPartySlotUsed(s)) {
        StandUp(s, 0);
        break;
      }
  }
}

}  // namespace

// The options, the sage's serial and the slot number are copied to locals first, because the reset
// and the load replace the records they come from. They are written back afterwards, whichever way
// the party returns.
int ReturnAfterWipeOut() {
  std::uint8_t options[GameOptionsCopySize];
  std::memcpy(options, reinterpret_cast<const std::uint8_t*>(&g_GameHeader) + GameOptionsOffset, sizeof options);
  const std::int32_t sageSerial = B().sage.serial;
  const int slot = g_GameHeader.slotNumber;
  const int checkpoint = slot + CheckpointSlotOffset;
  // The checkpoint is read and checked before anything is let go, so a
  // damaged one counts as missing and the running game stays whole.
  int loaded = 0;
  if (IsSummarySlot(slot) && SlotExists(checkpoint) && CheckSlot(checkpoint)) {
    FullReset();
    g_GameHeader.slotNumber = slot;
    loaded = LoadGame(checkpoint);
    // Set again because the loaded header brings its own slot number; the game must go on in the
    // slot it was played in.
    g_GameHeader.slotNumber = slot;
  }
  if (!loaded) {
    SwitchWorld(MainWorldIndex);
    StandDeparturePartyUp();
  }
  // Runs after the load or the fallback, so the return cell wins over any position either of them
  // left.
  PlaceAtReturnCell();
  B().sage.serial = sageSerial;
  B().tripState = TripFailedBack;
  std::memcpy(reinterpret_cast<std::uint8_t*>(&g_GameHeader) + GameOptionsOffset, options, sizeof options);
  return loaded;
}

#else

// Same functions with fixed answers, so callers need no edition test of their own. SageTheme and
// SummoningPreset stand outside the switch and work in both editions.
int SummoningPending() { return 0; }
void SetSummoningDone() {}
int GiveSummoningGift(int) { return 0; }
void MakeSage() {}
void ChooseOtherWorldReturn() {}
void CopySageUnit(UnitRecord*) {}
int TripState() { return TripNotYet; }
int ReturnPlace(int*, int*, int*, int*) { return 0; }
int SageIsHere() { return 0; }
int PartyAtSage() { return 0; }
int TakeFirstOffer() { return 0; }
void PlaceAtReturnCell() {}
int DepartForOtherWorld() { return 0; }
void ComeHomeFromGoal() {}
void FinishTrip() {}
int ReturnAfterWipeOut() { return 0; }

#endif
