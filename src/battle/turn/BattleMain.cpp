/*
 * Runs a battle from its opening to its results. BattleMain plays the opening, starts command
 * input and message display, sets up the timeline and then loops frame by frame. While
 * turnsRunning is set, each pass calls UnitTurn; an order request clears the flag until order
 * input closes. Once UnitTurn reports the end, the helpers are stopped, and the results are
 * written before the rewards are summed. The remaining functions serve the opening: ambush sleep,
 * party members who speak up, and remarks about members standing ahead of the leader.
 */
#include <cstring>

#include "battle/actions/ActionEffects.h"
#include "battle/advice/PartyAdvice.h"
#include "battle/backdrop/Backdrop.h"
#include "battle/effects/BattleEffects.h"
#include "battle/grid/GridGeometry.h"
#include "battle/input/CommandInput.h"
#include "battle/request/BattleRequest.h"
#include "battle/results/BattleResults.h"
#include "battle/results/BattleRewards.h"
#include "battle/rules/CombatRules.h"
#include "battle/scenes/MapScenes.h"
#include "battle/spells/SpellRules.h"
#include "battle/state/BattleState.h"
#include "battle/state/FighterValues.h"
#include "battle/turn/BattleTurn.h"
#include "battle/turn/Timeline.h"
#include "engine/common/TaskScheduler.h"
#include "engine/input/InputDevice.h"
#include "battle/sound/BattleCues.h"
#include "battle/sprites/UnitSprites.h"
#include "battle/messages/BattleMessageKinds.h"
#include "battle/messages/BattleMessages.h"
#include "battle/remarks/PartyRemarks.h"
#include "edition/Edition.h"
#include "event/story/StoryEvents.h"
#include "ui/MouseCursor.h"
#include "world/common/GameRandom.h"
#include "world/records/UnitTraits.h"
#include "world/records/WorldRecord.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"
#include "world/tables/GameTables.h"

namespace {
constexpr int AdviceMinIntelligence = 50;
constexpr int OpeningSpeakerChance = 5;
constexpr int HintResistanceBit = 16;
constexpr int NoHintCode = 12;
#if defined(ORV_EDITION_DELUXE)
constexpr int TurnItemType = 249;
constexpr int TurnItemChance = 10;
#endif
constexpr int StoryCharacter34 = 34;
constexpr int FrontBlame = -3;
constexpr int TemplateNameOffset = 2;

// One matching trait bit is enough here. The member must also have a speaks value of exactly 1 and
// none of the statuses that stop speech.
bool SpeaksUp(const UnitRecord& f, int trait) {
  return (FighterPersonalityTraits(f) & trait) != 0 && FighterSpeaks(f) == 1 && !HasStatus(f, blocks::Speaking);
}

void AmbushSleep(const BattleRequest& request) {
  for (int k = 0; k < FirstGroupSlot; ++k) {
    if (IsSlotEmpty(k) || SlotFighter(k) == nullptr) continue;
    // The request may name one party slot that stays awake through the ambush; NoAwakeSlot means
    // that nobody is spared.
    if (request.awakeSlot != NoAwakeSlot && request.awakeSlot == k) continue;
    Unit(k)->wakesWhenHit = 1;
    SetUnitStatus(SlotFighter(k), StatusAsleep, 1);
    // A bound unit keeps the sprite it has; the others are redrawn now that they sleep.
    if (!HasStatus(*SlotFighter(k), StatusBound)) RefreshUnitSprite(k);
  }
}

bool AnyGroupUnitPresent() {
  for (int k = FirstGroupSlot; k < FirstAllySlot; ++k)
    if (!IsSlotEmpty(k)) return true;
  return false;
}

void GiveAdvice() {
  const int adviser = ChooseAdviser();
  // The presence test is what lets the draw below end: with no group unit on the field it would
  // repeat for ever.
  if (adviser == NoSlot || !AnyGroupUnitPresent()) return;
  int g;
  do g = Random() % 5 + FirstGroupSlot;
  while (IsSlotEmpty(g));
  const UnitRecord& foe = *SlotFighter(g);
  // Codes 0 and 12 yield no hint. If neither code is usable, the adviser says nothing.
  auto usable = [](int code) { return code != 0 && code != NoHintCode; };
  const int resist = FighterResistCode(foe), weak = FighterWeakCode(foe);
  int hint = -1;
  // Codes count from 1 and hints from 0, with bit 16 marking a resistance: resist code 3 gives 2 |
  // 16 = 18, weak code 3 gives 2. When both are usable, an even draw picks the resistance.
  if (usable(resist) && usable(weak)) hint = Random() % 2 == 0 ? ((resist - 1) | HintResistanceBit) : weak - 1;
  else if (usable(resist)) hint = (resist - 1) | HintResistanceBit;
  else if (usable(weak)) hint = weak - 1;
  if (hint < 0) return;
  const char* templateName = reinterpret_cast<const char*>(foe.templ + TemplateNameOffset);
  // The template's name is preferred; the unit's own name stands in when the template's is empty.
  SayAdvice(adviser, hint, templateName[0] != '\0' ? templateName : foe.name);
}
}  // namespace

int ChooseAdviser() {
  for (int k = 0; k < FirstGroupSlot; ++k) {
    const UnitRecord* f = SlotFighter(k);
    if (IsSlotEmpty(k) || f == nullptr) continue;
    if (!SpeaksUp(*f, TraitAdviser) || FighterIntelligence(*f) < AdviceMinIntelligence) continue;
    // The draw comes last, so only qualified members use up a random number. Each has 5 chances in
    // 100, and a later member is asked only after the earlier ones failed, which makes the second
    // one's overall chance 4.75 in 100.
    if (Random() % 100 < OpeningSpeakerChance) return k;
  }
  return NoSlot;
}

// Works like ChooseAdviser, but asks for the encourager trait and sets no minimum intelligence.
int ChooseEncourager() {
  for (int k = 0; k < FirstGroupSlot; ++k) {
    const UnitRecord* f = SlotFighter(k);
    if (IsSlotEmpty(k) || f == nullptr || !SpeaksUp(*f, TraitEncourager)) continue;
    if (Random() % 100 < OpeningSpeakerChance) return k;
  }
  return NoSlot;
}

#if defined(ORV_EDITION_DELUXE)
void Type249Opening() {
  for (int k = 0; k < FirstGroupSlot; ++k) {
    const UnitRecord* f = SlotFighter(k);
    if (IsSlotEmpty(k) || f == nullptr || FighterType(*f) != TurnItemType) continue;
    // The first member of this type settles the matter: if it leads the party, cannot speak or is
    // in the second world, the function ends without looking at later slots.
    if (k == 0 || HasStatus(*f, blocks::Speaking) || WorkingWorldIndex() == SecondWorldIndex) return;
    // One draw in ten uses the item. Whatever the draw, the return below keeps a second member of
    // the type from trying.
    if (Random() % TurnItemChance == 0) {
      SayChant(k);
      UseTurnItem(k);
    }
    return;
  }
}
#endif

void LeaderPositionRemarks() {
  if (IsSlotEmpty(0)) return;
  const int leaderCell = Unit(0)->cell;
  for (int k = 1; k < FirstGroupSlot; ++k) {
    if (IsSlotEmpty(k) || !IsUnitActive(k) || SlotFighter(k) == nullptr || (FighterFightingTraits(*SlotFighter(k)) & TraitCombative)) continue;
    const int cell = Unit(k)->cell;
    bool inFront = false;
    // In front means further along the map's facing than the leader: facing east with the leader
    // in column 4, a member in column 6 is in front and one in column 4 is not. An unlisted facing
    // puts nobody in front.
    switch (g_BattleState.mapFacing) {
      case DirWest: inFront = CellColumn(cell) < CellColumn(leaderCell); break;
      case DirNorth: inFront = CellRow(cell) < CellRow(leaderCell); break;
      case DirEast: inFront = CellColumn(cell) > CellColumn(leaderCell); break;
      case DirSouth: inFront = CellRow(cell) > CellRow(leaderCell); break;
      default: break;
    }
    if (!inFront) continue;
    // Each member found in front has its relation to the leader lowered by 3, then makes the
    // remark.
    AddRelation(PartyCharaInSlot(k), PartyCharaInSlot(0), FrontBlame);
    RemarkStayingBack(Unit(k)->sourceIndex, AdviceListPosition(k));
  }
}

void RunBattleOpening(const BattleRequest& request) {
  const int kind = g_BattleRunFlags.battleKind;
  // The sleep has to come before the speakers are chosen, because sleeping members may neither
  // advise nor encourage.
  if (kind == BattleKindAmbush) AmbushSleep(request);
  if (kind == BattleKindStory48) RunBattleStoryScene(1);
  // The standard edition plays no scene before a battle of kind 16.
  if (IsDeluxe && kind == BattleKindStory49) RunBattleStoryScene(2);
  GiveAdvice();
  const int encourager = ChooseEncourager();
  if (encourager != NoSlot) {
    SayEncouragement(encourager);
    for (int k = 0; k < FirstGroupSlot; ++k) {
      const UnitRecord* f = SlotFighter(k);
      // Morale rises by 1 for members with no status at all, and for those with the critical bit
      // set, whatever else they suffer from.
      if (!IsSlotEmpty(k) && f != nullptr && (f->status == 0 || HasStatus(*f, StatusCritical))) AdjustMorale(k, 1);
    }
  }
#if defined(ORV_EDITION_DELUXE)
  SayOpeningFear();
  SayOpeningConfidence();
  Type249Opening();
#endif
  LeaderPositionRemarks();
}

void BattleMain(BattleRequest& request) {
  PlayBattleMusic();
  SetCursorShape0();
  RunBattleOpening(request);
  // The message display receives this variable's address, so it must stay alive until the display
  // has ended. It is set to 1 after the loop, and a frame is waited before the results are
  // written.
  std::int32_t messagesDone = 0;
  StartCommandInput();
  StartMessageDisplay(&messagesDone);
  InitTimeline();
  StartProgressCount();
  g_BattleRunFlags.turnsRunning = 0;
  SetRemarkStop(0);
  ResetKeys();
  std::uint8_t outcome = OutcomeWon;
  for (;;) {
    // UnitTurn is called only while turns run. A nonzero return means that the battle is over and
    // the outcome has been written.
    if (g_BattleRunFlags.turnsRunning && UnitTurn(&outcome)) break;
    if (TakeOrderRequest()) {
      g_BattleRunFlags.turnsRunning = 0;
      // A remark still on show is stopped and given one frame to go before the wait for orders
      // begins.
      if (IsRemarkShowing()) {
        SetRemarkStop(1);
        WaitFrames(1);
      }
      // Turns stand still while orders are entered, but field show and hide requests are still
      // served and every pass gives up a frame.
      while (IsOrderInputOpen()) {
        ServeFieldShowHideRequests();
        WaitFrames(1);
      }
      g_BattleRunFlags.turnsRunning = 1;
    }
    WaitFrames(1);
  }
  g_BattleRunFlags.battleEnded = 1;
  SetRemarkStop(1);
  messagesDone = 1;
  StopEffectAnimations();
  StopCommandInput();
  WaitFrames(1);
  // Winning the second story battle sets this character's state to 1. Other outcomes leave it
  // alone, and a missing record is skipped.
  if (outcome == OutcomeWon && g_BattleRunFlags.battleKind == BattleKindStory49) {
    if (CharaRecord* c = GetCharaRecord(StoryCharacter34)) c->state = 1;
  }
  WriteBattleResults(request, outcome);
  SumBattleRewards(request);
  SetCursorShape0();
}
