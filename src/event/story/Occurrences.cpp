/*
 * Decides which special scene follows a step, a battle or a map scene, and plays it. The poll
 * functions leave their result in OccurrenceChoice and OccurrencePending; StartOccurrence later
 * plays the chosen scene and clears the pending word. Beside that, one quest item left by a beaten
 * enemy is noted, waits, and is taken or forgotten.
 */
#include "event/story/Occurrences.h"

#include <cstring>

#include "edition/Edition.h"
#include "world/state/SceneWords.h"
#include "field/main/FieldWait.h"
#include "field/view/FieldView.h"
#include "event/story/SageQuestServices.h"
#include "event/story/SageQuestState.h"
#include "event/story/QuestStateAccess.h"
#include "world/records/GameHeader.h"
#include "event/story/SageQuests.h"
#include "world/items/ItemInstance.h"
#include "world/items/ItemRegistry.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"

std::uint8_t OccurrenceChoice = OccurrenceNone;
std::int32_t OccurrencePending = 0;

namespace {

#if defined(ORV_EDITION_DELUXE)
bool FairyQuestRuns() { return Q().type == QuestFairies; }
#endif

// The defaults are the empty state that ClearQuestBattleItem restores.
struct NotedItem {
  int flag = 0;
  int number = 0;
  std::int32_t serial = NoItem;
};
NotedItem g_noted;

void Poll(std::initializer_list<int> occurrences) {
  // A choice still waiting for its scene (one polled after a map scene has
  // its turn at the next step) is kept unless another occurrence fires.
  if (!OccurrencePending) OccurrenceChoice = OccurrenceNone;
  bool fired = false;
  // Every number is asked and the loop goes on after a hit, so a later one wins: if the offer and
  // the dragon both fire, the dragon is chosen.
  for (const int n : occurrences)
    if (OccurrenceFires(n)) {
      OccurrenceChoice = static_cast<std::uint8_t>(n);
      fired = true;
    }
  if (fired && !OccurrencePending) OccurrencePending = 1;
}

// The block lives on this function's stack, so the function must not return until the scene has
// set running to 0.
void RunScene(int n, int a, UnitRecord* unit) {
  OccurrenceSceneBlock block{1, a, unit};
  StartOccurrenceScene(n, &block);
  WaitWhile([&] { return block.running != 0; });
}

}  // namespace

void PollStepOccurrences() { Poll({OccurrenceOffer, OccurrenceCompanion, OccurrenceDragon}); }
void PollBattleOccurrences() { Poll({OccurrenceReaper, OccurrenceDeparture}); }
void PollSceneOccurrences() { Poll({OccurrenceSpirits}); }
int IsOccurrencePending() { return OccurrencePending; }

void RunStepOccurrences(int moved) {
  if (moved) PollStepOccurrences();
  if (IsOccurrencePending()) StartOccurrence(0, nullptr);
}

void StartOccurrence(int a, UnitRecord* unit) {
  switch (OccurrenceChoice) {
    case OccurrenceOffer:
      HideFieldView();
      RunScene(OccurrenceOffer, 0, nullptr);
      ShowFieldView();
      RefreshQuestMarkers();
      break;
    case OccurrenceCompanion:
      RunScene(OccurrenceCompanion, 0, nullptr);
      break;
    case OccurrenceSpirits:
    case OccurrenceDragon:
      HideFieldView();
      RunScene(OccurrenceChoice, 0, nullptr);
      ShowFieldView();
      break;
    case OccurrenceReaper:
      if (unit != nullptr) RunScene(OccurrenceReaper, a, unit);
      break;
    default:
      break;  // the departure has no scene of its own
  }
  // Cleared for the cases without a scene too, or the next step would start them again.
  OccurrencePending = 0;
}

int IsRevivedMember(int slot) {
  const UnitRecord* u = GetPartySlotUnit(slot);
  return u != nullptr && UnitTemplateNumber(*u) == ReaperTemplate ? 1 : 0;
}

int IsFairyCompanion(int slot) {
#if defined(ORV_EDITION_DELUXE)
  if (!FairyQuestRuns()) return 0;
  const int id = PartyMember(slot);
  // An id of -1 or 0xffff is refused first, so such a value cannot pass as the bearer.
  return id >= 0 && id != 0xffff && id == Q().fairyBearer ? 1 : 0;
#else
  (void)slot;
  return 0;
#endif
}

void CountQuestBattle() { ++Q().battleCounter; }

void RecordReturnPoint() {
#if defined(ORV_EDITION_DELUXE)
  // Later stages keep the point already stored.
  if (!FairyQuestRuns() || Q().fairyStage != 0) return;
  Q().returnKind = LocationKind;
  switch (LocationKind) {
    // Only this case writes returnFloor; towns and the open world leave the old value, so the
    // floor has a meaning only when returnKind is LocationDungeon.
    case LocationDungeon:
      Q().returnPlace = g_SceneBlock.dungeonIndex;
      Q().returnFloor = g_SceneBlock.dungeonFloor;
      Q().returnX = g_SceneBlock.dungeonX;
      Q().returnY = g_SceneBlock.dungeonY;
      break;
    case LocationTown:
      Q().returnPlace = g_SceneBlock.worldPlaceIndex;
      Q().returnX = g_SceneBlock.townX;
      Q().returnY = g_SceneBlock.townY;
      break;
    default:
      Q().returnPlace = -1;
      Q().returnX = g_SceneBlock.worldX;
      Q().returnY = g_SceneBlock.worldY;
      break;
  }
  Q().returnMark = g_GameHeader.nextPartMarks[3];
#endif
}

QuestReturnPoint ReadQuestReturnPoint() {
#if defined(ORV_EDITION_DELUXE)
  return {Q().returnKind, Q().returnPlace, Q().returnFloor, Q().returnX, Q().returnY, Q().returnMark};
#else
  return {-1, -1, 0, -1, -1, -1};
#endif
}

// Notes nothing unless both the item number and its instance are found, so a failed call leaves
// room for the next enemy's item.
int NoteQuestBattleItem(int foeType) {
  if (g_noted.flag) return 0;  // one item waits already
  const int number = QuestItemOfFoe(foeType);
  if (number <= 0) return 0;
  // The quest's items are made with the scenario and lie in no container
  // until they are handed out.
  const std::int32_t serial = FindItemByKind(ItemKindItem, number);
  if (serial < 0) return 0;
  g_noted = {1, number, serial};
  return 1;
}

std::int32_t WaitingQuestBattleItem() { return g_noted.flag ? g_noted.serial : NoItem; }

// The flag drops before QuestItemHandedOut is called, and the number outlives it; a null serial
// still uses the item up.
int TakeQuestBattleItem(std::int32_t* serial) {
  if (!g_noted.flag) return 0;
  if (serial != nullptr) *serial = g_noted.serial;
  g_noted.flag = 0;
  QuestItemHandedOut(g_noted.number);
  return 1;
}

void ClearQuestBattleItem() { g_noted = {}; }

void ResetOccurrences() {
  OccurrenceChoice = OccurrenceNone;
  OccurrencePending = 0;
  ClearQuestBattleItem();
}
