/*
 * Decides which special occurrence is due and plays its scene, and keeps the special quest's
 * battle count, return point and battle item. A poll after a step, battle or scene stores its pick
 * in OccurrenceChoice and raises OccurrencePending; StartOccurrence later plays that pick and
 * lowers the flag. The quest values live as words at fixed offsets in the quest state block, while
 * a won item waits in g_noted between being noted and being taken.
 */
#include "field/occurrence/Occurrences.h"

#include <cstring>

#include "edition/Edition.h"
#include "engine/program/SceneWords.h"
#include "field/main/FieldWait.h"
#include "field/view/FieldView.h"
#include "hooks/SpecialQuestHooks.h"
#include "hooks/SavePartHooks.h"
#include "shell/GameHeader.h"
#include "world/items/ItemInstance.h"
#include "world/items/ItemRegistry.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"

std::uint8_t OccurrenceChoice = OccurrenceNone;
std::int32_t OccurrencePending = 0;

namespace {

// The special quest's record (save part 18): the fields the field's hooks
// use. The standard record's unit is three bytes shorter and it has no
// fairy quest.
constexpr int kUnitShift = 339 - UnitRecordSize;
constexpr int kQuestType = 1;
// The word follows a unit record, so its offset shifts with the record's size: 422 for a 339-byte
// unit, 419 for one of 336 bytes. The fairy offsets below need no shift, as they are used in the
// deluxe edition alone.
constexpr int kBattleCounter = 422 - kUnitShift;
constexpr int kFairyBearer = 466;
constexpr int kReturnKind = 470;
constexpr int kReturnPlace = 474;
constexpr int kReturnFloor = 478;
constexpr int kReturnX = 482;
constexpr int kReturnY = 486;
constexpr int kReturnMark = 490;
constexpr int kFairyStage = 494;
constexpr int kFairyQuest = 5;
constexpr int kReaperTemplate = 245;
static_assert(kFairyStage + 4 <= SpecialQuestStateSize || !IsDeluxe);
static_assert(kBattleCounter + 4 <= SpecialQuestStateSize);

std::int32_t Word(int offset) {
  std::int32_t v;
  // Copied bytewise because offsets such as 466 are not multiples of four, so a direct 32-bit
  // access would be misaligned.
  std::memcpy(&v, g_SpecialQuestStateBlock + offset, sizeof v);
  return v;
}
void SetWord(int offset, std::int32_t v) { std::memcpy(g_SpecialQuestStateBlock + offset, &v, sizeof v); }
bool FairyQuestRuns() { return IsDeluxe && g_SpecialQuestStateBlock[kQuestType] == kFairyQuest; }

struct NotedItem {
  int flag = 0;
  int number = 0;
  std::int32_t serial = NoItem;
};
NotedItem g_noted;

void Poll(std::initializer_list<int> occurrences) {
  OccurrenceChoice = OccurrenceNone;
  bool fired = false;
  // There is no early exit, so when several fire the last in the list wins. The order in the lists
  // below is therefore a priority: the dragon beats the companion, which beats the offer.
  for (const int n : occurrences)
    if (OccurrenceFires(n)) {
      OccurrenceChoice = static_cast<std::uint8_t>(n);
      fired = true;
    }
  if (fired && !OccurrencePending) OccurrencePending = 1;
}

void RunScene(int n, int a, UnitRecord* unit) {
  // The block is local, so the wait must last until the scene clears running; it starts at 1 so
  // that the wait cannot end early.
  OccurrenceSceneBlock block{1, a, unit};
  StartOccurrenceScene(n, &block);
  WaitWhile([&] { return block.running != 0; });
}

}  // namespace

void PollStepOccurrences() { Poll({OccurrenceOffer, OccurrenceCompanion, OccurrenceDragon}); }
void PollBattleOccurrences() { Poll({OccurrenceReaper, OccurrenceDeparture}); }
void PollSceneOccurrences() { Poll({OccurrenceSpirits}); }
int IsOccurrencePending() { return OccurrencePending; }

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
      // Without a unit the scene is skipped, yet the occurrence still counts as done.
      if (unit != nullptr) RunScene(OccurrenceReaper, a, unit);
      break;
    default:
      break;  // the departure has no scene of its own
  }
  // Lowered only after the scene has ended, so IsOccurrencePending stays true while it plays.
  OccurrencePending = 0;
}

int IsRevivedMember(int slot) {
  const UnitRecord* u = GetPartySlotUnit(slot);
  return u != nullptr && UnitTemplateNumber(*u) == kReaperTemplate ? 1 : 0;
}

int IsFairyCompanion(int slot) {
  if (!FairyQuestRuns()) return 0;
  const int id = PartyMember(slot);
  // Negative ids and 0xffff are ruled out before the comparison, so an empty slot cannot match a
  // bearer word holding the same value.
  return id >= 0 && id != 0xffff && id == Word(kFairyBearer) ? 1 : 0;
}

void CountQuestBattle() { SetWord(kBattleCounter, Word(kBattleCounter) + 1); }

void RecordReturnPoint() {
  // The point is recorded only at stage 0; from the next stage on, the last one stands.
  if (!FairyQuestRuns() || Word(kFairyStage) != 0) return;
  SetWord(kReturnKind, LocationKind);
  switch (LocationKind) {
    case LocationDungeon:
      SetWord(kReturnPlace, g_SceneBlock.dungeonIndex);
      SetWord(kReturnFloor, g_SceneBlock.dungeonFloor);
      SetWord(kReturnX, g_SceneBlock.dungeonX);
      SetWord(kReturnY, g_SceneBlock.dungeonY);
      break;
    case LocationTown:
      SetWord(kReturnPlace, g_SceneBlock.worldPlaceIndex);
      SetWord(kReturnX, g_SceneBlock.townX);
      SetWord(kReturnY, g_SceneBlock.townY);
      break;
    default:
      // The world map has no place index, so -1 is stored. As in a town, the floor word keeps its
      // earlier value.
      SetWord(kReturnPlace, -1);
      SetWord(kReturnX, g_SceneBlock.worldX);
      SetWord(kReturnY, g_SceneBlock.worldY);
      break;
  }
  SetWord(kReturnMark, g_GameHeader.nextPartMarks[3]);
}

QuestReturnPoint ReadQuestReturnPoint() {
  // The offsets read below belong to the deluxe record, so the standard edition gets a fixed
  // answer instead.
  if (!IsDeluxe) return {-1, -1, 0, -1, -1, -1};
  return {Word(kReturnKind), Word(kReturnPlace), Word(kReturnFloor), Word(kReturnX), Word(kReturnY), Word(kReturnMark)};
}

int NoteQuestBattleItem(int foeType) {
  if (g_noted.flag) return 0;  // one item waits already
  const int number = QuestItemOfFoe(foeType);
  if (number <= 0) return 0;
  const std::int32_t serial = CreateItemInstance(ItemKindItem, number, ItemStateItem, 0);
  // The note is made only once the instance exists, so a failed creation leaves room for a later
  // battle to try again.
  if (serial < 0) return 0;
  g_noted = {1, number, serial};
  return 1;
}

int TakeQuestBattleItem(std::int32_t* serial) {
  if (!g_noted.flag) return 0;
  if (serial != nullptr) *serial = g_noted.serial;
  // Clearing the flag makes a second call return 0, so one noted item is handed out once.
  g_noted.flag = 0;
  QuestItemHandedOut(g_noted.number);
  return 1;
}

void ClearQuestBattleItem() { g_noted = {}; }
