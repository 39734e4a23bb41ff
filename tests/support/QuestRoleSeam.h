#pragma once
// For tests of the screens that ask the running quests: slot 2 holds a quest
// under way whose page that ran last names a role, or that names a
// character in one of its lists (A, B or C). Clear empties the slot again.

#include "event/runtime/RoleQueries.h"
#include "event/slots/EventSlot.h"
#include "world/tables/EventTable.h"

namespace quest_role_seam {

inline constexpr int Slot = 2;

inline EventRecord& Record() {
  static EventRecord record{};
  return record;
}

inline void Clear() {
  Record() = EventRecord{};
  ResetEventSlot(Slot);
  SlotAt(Slot).EventCommand = EventCommandNone;
  g_EventSlotRecords[Slot] = nullptr;
}

// Each call sets the slot up afresh.
inline EventSlot& UnderWay() {
  Clear();
  EventSlot& s = SlotAt(Slot);
  s.EventIndex = EventCount - 1;
  s.State = SlotUnderWay;
  s.Page = 2;
  s.PrevPage = 1;
  g_EventSlotRecords[Slot] = &Record();
  return s;
}

// The page that ran last has role `kind` with `bits` (bit i + 1: town,
// option or facility i).
inline void Role(int kind, int bits) {
  UnderWay();
  Record().Pages[0].Head.RoleKind = static_cast<std::uint8_t>(kind);
  Record().Pages[0].Head.RoleBits = static_cast<std::uint16_t>(bits);
}

// The current page (2) is a town page of `level` met by scene kind `scene`
// under condition kind `condition` (value 0); its first script is `script`
// (a literal that outlives the test).
inline void Page(int scene, int level, int condition, const char* script) {
  EventSlot& s = UnderWay();
  EventPageHead& head = Record().Pages[1].Head;
  head.PlaceKind = 3;
  head.SceneKind = static_cast<std::uint8_t>(scene);
  head.ConditionKind = static_cast<std::uint8_t>(condition);
  head.ConditionValue = 0;
  Record().Pages[1].FirstScript = const_cast<char*>(script);
  s.PageLevel = level;
  s.PagePlaceKind = 3;
  s.PageScene = scene;
}

// The character in list C (held), A (its status is the quest's) or B (its
// items are).
inline void Hold(int chara) {
  Role(RoleNone, 0);
  SlotAt(Slot).EventListC[0] = chara;
}
inline void ListA(int chara) {
  Role(RoleListA, 0);
  SlotAt(Slot).EventListA[0] = chara;
}
inline void ListB(int chara) {
  Role(RoleListB, 0);
  SlotAt(Slot).EventListB[0] = chara;
}

}  // namespace quest_role_seam
