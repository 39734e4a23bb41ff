#pragma once
// The words through which the camp, its sub-screens and the field talk.

#include <cstdint>

// The state word of the running camp screen or sub-screen, and a second word
// for sub-menus inside a screen.
extern std::int32_t SubScreenState;
extern std::int32_t SubScreenInnerState;

// The camp's states.
inline constexpr int CampStateMenu = 0;
inline constexpr int CampStateLeave = 2;
inline constexpr int CampStateCloseAndLeave = 3;
inline constexpr int CampStateSleep = 5;
inline constexpr int CampStateEventNight = 10;

// The field effect a use outside battle hands over: id -1 none, argument the
// user's party slot (-1 none).
struct PendingFieldEffectWords {
  std::int32_t id;
  std::int32_t argument;
};
extern PendingFieldEffectWords PendingFieldEffect;

// Field effect ids.
inline constexpr int FieldEffectNone = -1;
inline constexpr int FieldEffectKeyHint = 220;
inline constexpr int FieldEffectCalendar = 255;
inline constexpr int FieldEffectSummon = 261;
inline constexpr int FieldEffectMap = 273;
inline constexpr int FieldEffect275 = 275;
inline constexpr int FieldEffect276 = 276;
inline constexpr int FieldEffect277 = 277;
inline constexpr int FieldEffect278 = 278;

// 1 when a use (trigger 106) or the night (trigger 105) started an event.
extern std::int32_t CampEventPending;
// 1 when a use ended with a member's collapse.
extern std::int32_t CampLeaveRequest;

void ClearPendingFieldEffect();
