/*
 * Runs battles and meetings as scheduler tasks and gives callers blocking ways to start them. A
 * battle task builds the field unless it is already there, runs BattleMain and releases
 * everything; its end handler then sets done. A meeting task builds the same field, waits for the
 * menu and then lets the group join, starts a battle on the standing field or parts. Results
 * travel back through the request or block passed in, which must therefore outlive the task.
 */
#include "battle/request/BattleTask.h"

#include "battle/field/BattleGrid.h"
#include "battle/backdrop/Backdrop.h"
#include "battle/backdrop/BattlefieldKind.h"
#include "battle/grid/BattlePath.h"
#include "battle/grid/Placement.h"
#include "battle/meeting/MeetGroup.h"
#include "battle/messages/BattleMessageKinds.h"
#include "battle/messages/BattleMessages.h"
#include "battle/setup/UnitSetUp.h"
#include "battle/state/BattleState.h"
#include "battle/turn/BattleTurn.h"
#include "engine/common/TaskScheduler.h"
#include "engine/input/InputDevice.h"
#include "world/state/SceneWords.h"
#include "battle/move/Walk.h"
#include "battle/sound/BattleCues.h"
#include "battle/sprites/UnitSprites.h"
#include "field/life/CompanionJoin.h"
#include "world/state/SeenBits.h"
#include "field/main/FieldAutoSave.h"
#include "world/state/Party.h"
#include "world/state/ScenarioFlags.h"
#include "world/tables/CharaTable.h"

namespace {

BattleRequest* BattleRequestOf(std::uintptr_t argument) { return reinterpret_cast<BattleRequest*>(argument); }
MeetingBlock* MeetingBlockOf(std::uintptr_t argument) { return reinterpret_cast<MeetingBlock*>(argument); }

void StandAllPartyBy() {
  // Both the chosen command and the one in force are replaced, so the old one cannot carry on.
  for (int k = 0; k < FirstGroupSlot; ++k) Unit(k)->command = Unit(k)->commandInForce = CommandStandBy;
}
}  // namespace

int StartBattle(BattleRequest* request) {
  const auto argument = reinterpret_cast<std::uintptr_t>(request);
  // The task and its end handler receive the same pointer, so the handler can set done on the
  // request the caller waits on.
  return StartTask(BattleTask, argument, BattleTaskEnd, argument);
}

// The caller must store battleKind in g_BattleRunFlags first, since the units are set up from it.
// Units are set up before the slot lists are built and before they are placed.
void BuildBattleField() {
  SelectBattlefieldKind(LocationKind);
  g_BattleState.obstacleCount = BuildBattlefield(g_BattleGrid.kind);
  SetUpBattleUnits(g_BattleRunFlags.battleKind);
  BuildPresentSlotLists();
  PlaceAllUnits();
}

void SetUpBattlePathAndSprites() {
  SetUpBattlePathFinder();
  CreateBattlefieldSprites();
  CreateUnitSprites();
}

void SetAllInitialCommands() {
  SetInitialCommands();
  SetGroupInitialCommands();
  SetAllyInitialCommands();
}

void FinishFieldSetUp() {
  SetUpBattlePathAndSprites();
  SetAllInitialCommands();
  ClearBattleRecordLists();
  ClearBattleMessages();
}

void BattleTask(std::uintptr_t argument) {
  BattleRequest* request = BattleRequestOf(argument);
  ResetKeys();
  g_BattleRunFlags.battleKind = request->kind;
  // A fight that grows out of a meeting arrives with field, path finder and sprites in place; only
  // the commands, records and messages need a fresh start.
  if (request->fieldBuilt == 0) {
    BuildBattleField();
    FinishFieldSetUp();
  } else {
    SetAllInitialCommands();
    ClearBattleRecordLists();
    ClearBattleMessages();
  }
  ShowAllUnitSprites();
  SortSpriteDepth();
  BattleMain(*request);
  ReleaseBattleField();
}

void BattleTaskEnd(std::uintptr_t argument) {
  ReleaseBattleField();
  // Set last, so that a waiting caller goes on only after the field has been released.
  BattleRequestOf(argument)->done = 1;
}

// After a meeting that led to a fight this runs more than once, from the battle task and again
// from MeetingTaskEnd, so each step has to accept a field already released.
void ReleaseBattleField() {
  FreeBattlePathFinder();
  DestroyUnitSprites();
  DestroyBattlefieldSprites();
  ClearAllUnitEffects();
  ClearAllDestinations();
  ClearBattleRecordLists();
  ClearBattleMessages();
}

int StartMeetingTask(MeetingBlock* block) {
  const auto argument = reinterpret_cast<std::uintptr_t>(block);
  return StartTask(MeetingTask, argument, MeetingTaskEnd, argument);
}

void MeetingTask(std::uintptr_t argument) {
  MeetingBlock* block = MeetingBlockOf(argument);
  ResetKeys();
  g_BattleRunFlags.battleKind = block->fightRequest.kind;
  BuildBattleField();
  SetUpBattlePathAndSprites();
  ShowAllUnitSprites();
  SortSpriteDepth();
  PlayMeetingMusic();
  StartMeetGroup(block);
  // meetResult is read only after menuDone is set.
  WaitUntilSet(block->menuDone);
  switch (block->meetResult) {
    case MeetJoins: {
      int id = block->leaderChara;
      if (id != NoLeaderChara) AddJoiningCharacter(id);
      else if (block->firstMember == nullptr || (id = AddJoiningUnit(*block->firstMember)) < 0) break;
      if (const UnitRecord* unit = GetCharaUnit(id)) {
        SetEventBit(UnitTemplateNumber(*unit));
        SetMetBit(UnitTemplateNumber(*unit), UnitPortrait(*unit));
        MarkCharacterSeen(UnitTemplateNumber(*unit), UnitPortrait(*unit));
      }
      FieldAutoSave();
      break;
    }
    case MeetFight: {
      BattleRequest& fight = block->fightRequest;
      // The reset also clears the kind, so kind and fieldBuilt are filled in again; fieldBuilt at
      // 1 keeps BattleTask from building a second field over this one.
      fight = BattleRequest{};
      fight.kind = BattleKindMeetingFight;
      fight.fieldBuilt = 1;
      fight.done = 0;
      // On failure the request has already been marked as fled and done, while meetResult stays
      // MeetFight.
      if (!StartBattleWithRetry(fight)) break;
      // The wait gives the battle task a turn to set its initial commands; stand-by set before
      // that would be overwritten.
      WaitFrames(1);
      if (block->provoked) StandAllPartyBy();
      WaitUntilSet(fight.done);
      break;
    }
    case MeetPart: {
      // The message display holds the address of this local, so it is set to 1 below and a frame
      // is allowed to pass before the variable goes out of scope.
      std::int32_t messagesDone = 0;
      StartMessageDisplay(&messagesDone);
      PostFledMessage(0, 0, FledAll);
      // The message shows only while turns run: let it through.
      g_BattleRunFlags.turnsRunning = 1;
      WaitFrames(1);
      WaitUntil<IsMessageQueueIdle>();
      g_BattleRunFlags.turnsRunning = 0;
      messagesDone = 1;
      WaitFrames(1);
      FieldAutoSave();
      break;
    }
    default: break;
  }
}

void MeetingTaskEnd(std::uintptr_t argument) {
  ReleaseBattleField();
  MeetingBlockOf(argument)->taskDone = 1;
}

// Tries at once and then once per frame, up to StartRetryFrames more times. A final failure still
// leaves the request done, so code waiting on it does not hang.
int StartBattleWithRetry(BattleRequest& request) {
  int started = StartBattle(&request);
  for (int tries = 0; !started && tries < StartRetryFrames; ++tries) {
    WaitFrames(1);
    started = StartBattle(&request);
  }
  if (!started) MarkRequestNotFought(request);
  return started;
}

void FightBattle(BattleRequest& request) {
  // Returning early is enough, because the failed start has filled in the results.
  if (!StartBattleWithRetry(request)) return;
  WaitUntilSet(request.done);
}

int StartMeetingWithRetry(MeetingBlock& block) {
  int started = StartMeetingTask(&block);
  for (int tries = 0; !started && tries < StartRetryFrames; ++tries) {
    WaitFrames(1);
    started = StartMeetingTask(&block);
  }
  if (!started) {
    // A meeting that could not start counts as parted, and taskDone is set because no end handler
    // will run to do it.
    block.meetResult = MeetPart;
    block.taskDone = 1;
  }
  return started;
}

int RunMeeting(MeetingBlock& block) {
  if (StartMeetingWithRetry(block)) WaitUntilSet(block.taskDone);
  return block.meetResult;
}
