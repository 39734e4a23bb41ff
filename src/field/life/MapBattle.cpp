// Battles and meetings with map units, and what the field does with their
// results.

#include "world/groups/EncounterGroups.h"
#include "engine/input/InputDevice.h"
#include "battle/state/BattleState.h"
#include "edition/Edition.h"
#include "world/state/SceneWords.h"
#include "ui/hud/FieldHud.h"
#include "field/messages/FieldAnnouncements.h"
#include "field/life/AmbushWatch.h"
#include "field/life/MapPlace.h"
#include "field/life/MapUnits.h"
#include "field/life/StepResult.h"
#include "field/life/Treasure.h"
#include "field/main/FieldAction.h"
#include "field/main/FieldAutoSave.h"
#include "field/main/FieldWait.h"
#include "field/messages/FieldMessages.h"
#include "field/nav/Navigation.h"
#include "field/view/FieldView.h"
#include "battle/scenes/MapScenes.h"
#include "battle/request/BattleTask.h"
#include "battle/request/BattleRequest.h"
#include "event/story/TripScenes.h"
#include "world/records/CharaRecord.h"
#include "world/records/OtherWorldBlock.h"
#include "world/records/UnitStatus.h"
#include "world/records/WorldRecord.h"
#include "world/state/Calendar.h"
#include "world/state/Party.h"
#include "world/state/PartyExp.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"
#include "world/tables/GameTables.h"

namespace {
constexpr int kTripStage = 4;
constexpr int kUnitFlagStaysDown = 2;

// Member results.
constexpr std::uint8_t kTookPart = 1;
// Both results announce a return and then leave the member in the party; they differ only in the
// second argument given to AnnounceReturn.
constexpr std::uint8_t kCameBack2 = 2;
constexpr std::uint8_t kCameBack3 = 3;
constexpr std::uint8_t kTookPart16 = 16;
constexpr std::uint8_t kLeft = 32;
constexpr std::uint8_t kCaptured = 47;
constexpr std::uint8_t kFell = 255;

// Place kinds of a character sent away.
constexpr int kAwayWorld = 1;
constexpr int kAwayDungeon = 2;
constexpr int kAwayTown = 3;

// The characters the special wins send away.
constexpr int kSpecialWin32Chara = 1;
constexpr int kSpecialWin33Chara = 34;

// Kind set by ForceNextBattleKind for one battle; -1 means nothing is forced.
int g_ForcedKind = -1;

bool OnTrip() { return IsDeluxe && g_OtherWorldBlock.tripState == kTripStage; }

// Sends character id away to where the party stands now.
void SendAwayHere(int id, int flag, bool second) {
  // The cell is read at the time of the call. After a battle FleeStep has already run, so members
  // left behind are placed where the party ended up, not where it fought.
  const MapCell c = PartyCell();
  if (LocationKind == LocationDungeon) {
    (second ? SetCharaAway2 : SetCharaAway)(id, flag, kAwayDungeon, g_SceneBlock.dungeonIndex, g_SceneBlock.dungeonFloor,
                                            c.x, c.y);
  } else if (LocationKind == LocationTown) {
    (second ? SetCharaAway2 : SetCharaAway)(id, flag, kAwayTown, g_SceneBlock.worldPlaceIndex, 255, c.x, c.y);
  } else {
    // On the world map the place is named by the class of the region block, or 0 when no block is
    // found; 255 fills the floor argument outside dungeons.
    const RegionBlock* b = BlockUnder(c.x, c.y);
    (second ? SetCharaAway2 : SetCharaAway)(id, flag, kAwayWorld, b != nullptr ? b->blockClass : 0, 255, c.x, c.y);
  }
}

void RemoveMember(int id) {
  // The slot is looked up afresh from the id, so earlier removals do not matter, and an id that is
  // not in the party is ignored.
  const int slot = FindPartySlot(id);
  if (slot != NoPartySlot) PartyRemove(slot);
}

}  // namespace

// A member leaving for home: in the second world it only waits there.
void SendMemberHome(int id) {
  RemoveMember(id);
  if (HasSecondWorld && WorkingWorldIndex() != 0) {
    if (CharaRecord* r = GetCharaRecord(id)) {
      // Only the state changes here: the character is neither stamped with a home nor stripped of
      // items, as happens below in the first world.
      r->state = CharaAway;
      r->subState = 11;
    }
    return;
  }
  StampCharaAndHome(id);
  StripCharaItems(id, 0);
}

namespace {

// Outcomes that bring experience, gold and the loose items; the standard
// edition has no special win 33.
bool Rewarded(int outcome) {
  return outcome == OutcomeWon || outcome == OutcomeFled || outcome == OutcomeSpecialWin32 ||
         (IsDeluxe && outcome == OutcomeSpecialWin33);
}

}  // namespace

// Blocks until the loose items have been dealt with. Outcomes that Rewarded rejects, a defeat
// among them, leave at once.
void AwardBattleRewards(const BattleRequest& r) {
  if (!Rewarded(r.outcome)) return;
  if (r.expSum > 0) AwardPartyExp(static_cast<std::uint32_t>(r.expSum), 1);
  if (r.goldSum > 0) AnnounceGold(r.goldSum);
  LooseItemsBlock block;
  // Only the low byte of each flag is carried over, so a value of 256 would arrive as 0.
  block.takeItems = static_cast<std::uint8_t>(r.bonusFlag & 0xff);
  block.takeKeys = static_cast<std::uint8_t>(r.specialFlag & 0xff);
  StartLooseItemsTask(&block);
  // The task works on a block in this stack frame, so the function must not return before done is
  // set.
  WaitWhile([&] { return block.done == 0; });
}

// In the second world this does the same as SendMemberHome; elsewhere the character stays at the
// party's cell and keeps the items.
void LeaveMemberHere(int id) {
  RemoveMember(id);
  if (HasSecondWorld && WorkingWorldIndex() != 0) {
    if (CharaRecord* r = GetCharaRecord(id)) {
      r->state = CharaAway;
      r->subState = 11;
    }
    return;
  }
  SendAwayHere(id, 0, false);
}

void LeaveGuestHere(int id) {
  // A guest holds no party slot, so nothing is removed first. The range check lets callers pass an
  // id that names nobody.
  if (id >= 0 && id < CharaCount) SendAwayHere(id, 0, false);
}

// The next FightMapUnit that finds its group uses the kind and clears it; MeetMapUnit does not
// look at it. A negative kind cancels the request.
void ForceNextBattleKind(int kind) { g_ForcedKind = kind; }

// After an escape, turns the party towards the side it fled to and moves it one cell if that cell
// is walkable. Returns 1 only when the party moved, which the callers report as StepPushed.
int FleeStep(const BattleRequest& request) {
  int moved = 0;
  if (request.outcome == OutcomeFled) {
    // Escape sides: 0 north, 1 west, 2 east, 3 south.
    static const int kFacingOfSide[4] = {FacingNorth, FacingWest, FacingEast, FacingSouth};
    // Indexed by the current facing in Neighbour's order (0 west, 1 north, 2 east, 3 south), so
    // each entry is the opposite direction. The table above goes by escape side, which is a
    // different order.
    static const int kBehind[4] = {FacingEast, FacingSouth, FacingWest, FacingNorth};
    const int side = request.escapeSide;
    const int facing = side >= 0 && side < 4  ? kFacingOfSide[side]
                       : side == NoEscapeSide ? kBehind[PartyFacing() & 3]
                                              : -1;
    if (facing >= 0) {
      // The party turns even when the cell ahead turns out to be blocked.
      SetPartyFacing(facing);
      const MapCell to = Neighbour(PartyCell(), facing);
      if (IsWalkableForParty(to.x, to.y)) {
        SetPartyCell(to.x, to.y);
        moved = 1;
      }
    }
  }
  // Done for every outcome, not just an escape.
  CenterFieldView();
  return moved;
}

// Carries out what the battle decided for each member. Returns 1 when the one in slot 0 fell,
// which means either game over or a return from the second world; the callers tell these apart by
// GameOverPending.
int ApplyMemberResults(const BattleRequest& request, int battleKind) {
  int ids[PartySlotCount];
  // Members are removed while the loop runs, but memberResults goes by the slots as they were in
  // battle. The copy keeps ids and results matched.
  for (int s = 0; s < PartySlotCount; ++s) ids[s] = PartyMember(s);
  for (int s = 0; s < PartySlotCount; ++s) {
    const int id = ids[s];
    if (id == NoPartySlot) continue;
    UnitRecord* unit = GetCharaUnit(id);
    if (unit == nullptr) continue;
    // Such a unit gets its full stats back and stays in the party when captured or fallen. It can
    // still leave for home, and its fall in slot 0 counts like any other.
    const bool keeper = IsUnitType245(unit) != 0;
    if (keeper) RestoreFullStats(unit);
    const std::uint8_t result = request.memberResults[s];
    if (result == kCameBack2 || result == kCameBack3) AnnounceReturn(unit, result == kCameBack2 ? 0 : 1);
    if (result == kTookPart || result == kTookPart16 || result == kCameBack2 || result == kCameBack3) continue;
    if (result == kLeft) {
      SendMemberHome(id);
    } else if (result == kCaptured) {
      if (!keeper) {
        RemoveMember(id);
        SendAwayHere(id, battleKind == BattleKindStory48, true);
      }
    } else if (result == kFell) {
      if (s == 0) {
        // Off the trip this is game over at once. On the trip the return home is tried first, and
        // game over follows only if it fails. Either way the remaining slots are not processed.
        if (!OnTrip() || !ReturnFromOtherWorld()) GameOverPending = 1;
        return 1;
      }
      if (!keeper) {
        RemoveMember(id);
        SendAwayHere(id, battleKind == BattleKindStory48, false);
      }
    }
  }
  return 0;
}

void UpdateGroupAfterBattle(int index, const BattleRequest& request) {
  EncounterGroup* g = EncounterGroupAt(index);
  if (g == nullptr) return;
  if (request.outcome == OutcomeFled) {
    Combatant* leader = nullptr;
    GetGroupMember(g, 0, &leader);
    // Worked out before any removal, while index 0 is still the leader the battle knew.
    const bool leaderDown =
        leader != nullptr && request.groupResults[0] == GroupResultFell && TestUnitFlags(leader, kUnitFlagStaysDown);
    // Goes from the last member to the first, so a removal cannot shift the ones still to be
    // checked. If 1 and 3 fell, 3 goes first and 1 still matches groupResults[1].
    for (int i = std::min<int>(g->memberCount, GroupMemberMax) - 1; i >= 0; --i)
      if (request.groupResults[i] == GroupResultFell) RemoveGroupMember(g, i);
    // FightMapUnit reads this count next time to choose between the line for a new enemy and the
    // one for a known enemy.
    ++UnitBattlesFought(*g);
    // A group that still has members and whose leader is not down for good stays on the map;
    // otherwise it is removed below like a beaten one.
    if (g->memberCount > 0 && !leaderDown) return;
  } else if (request.outcome == OutcomeSpecialWin32) {
    SendAwayHere(kSpecialWin32Chara, 0, false);
  } else if (IsDeluxe && request.outcome == OutcomeSpecialWin33) {
    SendAwayHere(kSpecialWin33Chara, 0, false);
  } else if (request.outcome != OutcomeWon && !IsDeluxe) {
    return;  // the standard edition changes nothing after any other outcome
  }
  RemoveEncounterGroup(index);
}

// Runs one battle with a map unit from the opening line to the rewards, and returns what became of
// the step. Control stays here until the battle is over. outcome may be null; it is left unwritten
// when there is no group at index.
int FightMapUnit(int surprise, int index, int touched, int removeAfter, int silent, int campAmbush,
                 std::uint8_t* outcome) {
  EncounterGroup* g = EncounterGroupAt(index);
  if (g == nullptr) return StepNothing;
  g_EncounterGroups.current = index;
  BattleRequest request{};
  request.awakeSlot = NoAwakeSlot;
  const int speaker = PickSpeakerByInsight();
  // Later choices override earlier ones: touched or plain, then surprise or a guardian's story
  // kind, then a forced kind. A surprise battle skips the guardian check.
  std::uint8_t kind = touched ? BattleKindTouched : BattleKindPlain;
  if (surprise) {
    if (campAmbush) {
      kind = BattleKindAmbush;
      // The member who gives the alarm is the one awake when the ambush starts.
      const int awake = AmbushAwakeSlot();
      AnnounceCampAmbush(awake == NoAwakeSlot ? NoSpeaker : awake);
      request.awakeSlot = awake;
    } else {
      kind = BattleKindSurprised;
      AnnounceAmbush(speaker);
    }
  } else {
    if (g->mapUnitKind == UnitIdGuardian48) kind = BattleKindStory48;
    if (IsDeluxe && g->mapUnitKind == UnitIdGuardian49) kind = BattleKindStory49;
    // silent suppresses the enemy line and the wake-up call, but not the ambush lines above.
    if (!silent) {
      if (UnitBattlesFought(*g) == 0)
        AnnounceEnemy(speaker);
      else if (kind == BattleKindTouched && UnitMovement(*g) == UnitChasing)
        AnnounceChaser(speaker);
      else
        AnnounceEnemyAgain(speaker, g->memberCount);
      if (CountPartyStatusBits(StatusAsleep, -1) > 0) AnnounceWakeUp(speaker);
    }
  }
  if (g_ForcedKind >= 0) kind = static_cast<std::uint8_t>(g_ForcedKind);
  // Cleared on every battle, so a forced kind cannot leak into a later one.
  g_ForcedKind = -1;
  request.kind = kind;
  request.done = 0;
  SetHudModeA2();
  HideFieldView();
  ResetBattleState();
  FieldStartBattle(&request);
  CurrentScene = SceneBattleField;
  // The battle fills in the request in this stack frame; nothing in it may be used as a result
  // before done is set.
  WaitWhile([&] { return request.done == 0; });
  // Stored ahead of the game-over exit, so the caller learns the outcome of a lost battle too.
  if (outcome != nullptr) *outcome = request.outcome;
  // On the trip to the second world a wipe-out takes the party home instead.
  if (GameOverPending || (request.outcome == OutcomeLost && !OnTrip())) {
    GameOverPending = 1;
    CurrentScene = LocationKind;
    return StepGameOver;
  }
  // Negative turns are raised to 0 first, since the unsigned cast would turn -1 into a huge span
  // of time.
  AdvanceTime(static_cast<std::uint32_t>(request.leaderTurns > 0 ? request.leaderTurns : 0), 0);
  UpdateDate();
  // Must come before ApplyMemberResults, which leaves fallen and captured members at the party's
  // current cell.
  const int pushed = FleeStep(request);
  ShowFieldView();
  SetHudModeA1();
  int result = StepNothing;
  if (OnTrip() && request.memberResults[0] == kFell) {
    result = StepMovedAway;
    g_FieldAction.moved = 0;
  }
  // If the leader's fall has already brought the party home, the first call returns 1 and the
  // second is skipped. The second covers a defeat on the trip in which slot 0 was not marked as
  // fallen.
  if (ApplyMemberResults(request, kind) || (request.outcome == OutcomeLost && ReturnFromOtherWorld())) {
    CurrentScene = LocationKind;
    if (GameOverPending) return StepGameOver;
    // After a return home the group goes as well, and rewards and autosave are skipped.
    RemoveEncounterGroup(index);
    ClaimKeys();
    return StepMovedAway;
  }
  // With removeAfter the group goes even if the party fled, and the characters tied to the special
  // wins are not sent away.
  if (removeAfter)
    RemoveEncounterGroup(index);
  else
    UpdateGroupAfterBattle(index, request);
  if (request.outcome == OutcomeFled && pushed) result = StepPushed;
  RefreshPartyAfterScene();
  CurrentScene = LocationKind;
  AwardBattleRewards(request);
  // A key pressed for the lines after the battle (the returns, the gold,
  // the items) is theirs: the field does not take it for a step or an act.
  ClaimKeys();
  // Comes after the rewards, so that gold and experience are already counted.
  FieldAutoSave();
  return result;
}

// Plays a meeting that may turn into a fight. Unlike in FightMapUnit, the group is gone afterwards
// even if the party fled; only game over leaves it in place.
int MeetMapUnit(int index) {
  EncounterGroup* g = EncounterGroupAt(index);
  if (g == nullptr) return StepNothing;
  g_EncounterGroups.current = index;
  AnnounceMeeting(PickSpeaker());
  int result = StepNothing;
  SetHudModeA2();
  HideFieldView();
  ResetBattleState();
  MeetingBlock block;
  block.leaderChara = g->mapUnitKind == UnitIdCharacter ? g->leaderChara : NoLeaderChara;
  // Points into the group itself, so the group may be removed only after the scene has finished.
  block.firstMember = g->members;
  block.fightRequest.kind = BattleKindMeetingFight;
  StartMeetingScene(&block);
  CurrentScene = SceneBattleField;
  WaitWhile([&] { return block.taskDone == 0; });
  // The fight's outcome counts only if the meeting led to a fight; otherwise the request holds no
  // result.
  const bool lost = block.meetResult == MeetFight && block.fightRequest.outcome == OutcomeLost;
  if (GameOverPending || (lost && !OnTrip())) {
    GameOverPending = 1;
    CurrentScene = LocationKind;
    return StepGameOver;
  }
  const bool fought = block.meetResult == MeetFight;
  int pushed = 0;
  if (fought) {
    const BattleRequest& r = block.fightRequest;
    AdvanceTime(static_cast<std::uint32_t>(r.leaderTurns > 0 ? r.leaderTurns : 0), 0);
    UpdateDate();
    pushed = FleeStep(r);
  }
  ShowFieldView();
  SetHudModeA1();
  const int met = block.leaderChara;
  if (fought) {
    // Same order as in FightMapUnit: a return home already made for the fallen leader keeps the
    // second call from running.
    if (ApplyMemberResults(block.fightRequest, BattleKindMeetingFight) || (lost && ReturnFromOtherWorld())) {
      CurrentScene = LocationKind;
      RemoveEncounterGroup(index);
      ClaimKeys();
      return GameOverPending ? StepGameOver : StepMovedAway;
    }
    // A met character who fell in the fight stays at the party's cell, which after an escape is
    // the new one.
    if (met != NoLeaderChara && block.fightRequest.groupResults[0] == GroupResultFell) LeaveGuestHere(met);
    if (block.fightRequest.outcome == OutcomeFled && pushed) result = StepPushed;
  }
  RemoveEncounterGroup(index);
  RefreshPartyAfterScene();
  CurrentScene = LocationKind;
  // Narrower than Rewarded: the special wins bring nothing after a meeting.
  if (fought && (block.fightRequest.outcome == OutcomeWon || block.fightRequest.outcome == OutcomeFled))
    AwardBattleRewards(block.fightRequest);
  ClaimKeys();
  return result;
}
