#pragma once
// The scenes of the summoning and of the trip to the second world (deluxe
// edition). Each runs inside the caller's task; called outside a task only
// the records change (nothing can be shown or waited for there).

struct UnitRecord;

// The summoning prologue on the first field step (RunSummoning, the
// field's hook, runs it while it is pending; the field autosaves after it):
// the caller's words, the gift menu, the prayer and the blessing; then the
// flag is set.
void SummoningPrologue();
// The light that falls on the hero after a gift was chosen.
void RunBlessingEffect();
// The party on the sage's cell: his offer, and on yes the departure.
void MeetSage();
void RunSageOffer();
// The party reached the trip's goal in the second world.
void OtherWorldGoalReached();
// The warp drawn over the party before it leaves a world.
void RunDepartureEffect();

// The return after a wipe-out on the trip. ReturnFromOtherWorld (the hook
// the battle, the camp and the field call where the game would end) only
// marks it due: the checkpoint's load replaces the character table, the
// scenario and the events, which a battle, a map scene or the camp still
// holds while it winds down. The field carries it out between two steps,
// when none of them runs: the checkpoint loaded again (or the departure
// party stood up), the party in the return town, the wake-up, the
// autosave. 1 when it was due.
int TripReturnDue();
int CarryOutTripReturn();
// A new field forgets a return left due by a game that ended.
void DropTripReturn();

// What the field, the battle and the uses outside battle ask of the trip.
// The summoning prologue scene; sets the header's prologue flag.
void RunSummoning();
int SummoningPrologueShown();
// The trip to the other world: its state, OnOtherWorldTrip while under way.
int OtherWorldTripState();
inline constexpr int OnOtherWorldTrip = 4;
// Brings the party back from the trip to the other world in place of the
// game's end; 1 when the party is on the trip. The return is carried out by
// the field once the caller has wound down (TripReturnDue above).
int ReturnFromOtherWorld();
// The sage's offer on the return cell.
void OtherWorldReturnCheck();
// The other-world return marker of the field view: 1 with the sage's cell
// and figure while he waits in the return town.
int OtherWorldReturnDue(int* x, int* y, const UnitRecord** figure);
