/*
 * Picks a random running quest to hint at and builds the message that speaks of it. Both pickers
 * first gather the fitting slots in an array and then draw one index among them, and the slot
 * number they give is what the message function takes.
 */
#include "event/slots/EventHints.h"

#include <array>
#include <string_view>

#include "event/common/script/ScriptParser.h"
#include "event/script/ScriptValues.h"
#include "event/slots/EventSlot.h"
#include "world/common/GameRandom.h"
#include "world/tables/EventTable.h"
#include "world/tables/RandomMessage.h"

namespace {
constexpr int FirstPlaceKind = 2;
constexpr int LastPlaceKind = 6;
constexpr int SceneNear = 2;
constexpr int QuestMessageText = 8;
constexpr int NoSlotHere = 255;
}  // namespace

int PickEventHint(int* slot, int* region) {
  std::array<int, EventSlotCount> found{};
  int count = 0;
  for (int s = 0; s < EventSlotCount; ++s) {
    if (!IsEventSlotActive(s)) continue;
    const EventSlot& e = SlotAt(s);
    // A place kind still at -1 fails this test too, so a running quest whose page names no place
    // gives no hint.
    if (e.PagePlaceKind < FirstPlaceKind || e.PagePlaceKind > LastPlaceKind || e.PageScene == 0) continue;
    found[static_cast<std::size_t>(count++)] = s;
  }
  if (count == 0) return 0;
  const int s = found[static_cast<std::size_t>(Random() % count)];
  if (slot != nullptr) *slot = s;
  if (region != nullptr) *region = SlotAt(s).PageScene == SceneNear ? 1 : 0;
  return 1;
}

int RandomRunningEventSlot() {
  std::array<int, EventSlotCount> found{};
  int count = 0;
  for (int s = 0; s < EventSlotCount; ++s)
    if (IsEventSlotActive(s)) found[static_cast<std::size_t>(count++)] = s;
  // The modulo below needs a count above 0. 255 lies past the last slot, 2, so EventMessageOfSlot
  // answers it with an empty string.
  if (count == 0) return NoSlotHere;
  return found[static_cast<std::size_t>(Random() % count)];
}

std::string EventMessageOfSlot(int slot) {
  if (slot < 0 || slot >= EventSlotCount || g_EventSlotRecords[slot] == nullptr) return std::string();
  const RandomMessage* message = GetRandomMessage(g_EventSlotRecords[slot]->Head.HintMessage);
  if (message == nullptr) return std::string();
  const char* text = message->Texts[QuestMessageText];
  std::string_view view(text, RandomMessageTextSize);
  // The text ends at its first zero byte, or fills the whole field when it holds none.
  view = view.substr(0, view.find('\0'));
  std::string out;
  ExpandScriptText(view, out, slot, ScriptVariableValue);
  return out;
}
