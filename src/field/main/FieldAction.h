#pragma once
// What one field step does: the action the input handling chose, the codes
// of the field input task, and the words the field keeps between steps.

#include <cstdint>

// Location indices.
inline constexpr std::uint8_t LocationIndexWorld = 0;
inline constexpr std::uint8_t LocationIndexTown = 1;
inline constexpr std::uint8_t LocationIndexDungeon = 2;

// Action classes.
inline constexpr std::uint8_t ActionStep = 0;
inline constexpr std::uint8_t ActionLocationChange = 16;
inline constexpr std::uint8_t ActionSpecial = 32;
inline constexpr std::uint8_t ActionCommand = 64;
inline constexpr std::uint8_t ActionNone = 255;

// Action codes of a location change.
inline constexpr std::uint8_t ChangeToWorld = 16;
inline constexpr std::uint8_t ChangeToTown = 17;
inline constexpr std::uint8_t ChangeToDungeon = 18;
inline constexpr std::uint8_t ChangeFloorCode = 19;
// Action codes of a field special.
inline constexpr std::uint8_t SpecialCellChange = 32;
inline constexpr std::uint8_t SpecialDoorOpened = 33;
inline constexpr std::uint8_t SpecialBuilding = 34;
inline constexpr std::uint8_t SpecialEntryClosed = 35;
inline constexpr std::uint8_t SpecialExitClosed = 36;
// Action codes of a field command (the field code + 32).
inline constexpr std::uint8_t CommandCamp = 64;
inline constexpr std::uint8_t CommandMapScreen = 66;
inline constexpr std::uint8_t CommandSave = 67;
// Step codes of a plain step.
inline constexpr std::uint8_t StepCodeTown = 1;
inline constexpr std::uint8_t StepCodeDungeon = 2;

// Field codes of the input task.
inline constexpr std::uint8_t CodeWest = 0;
inline constexpr std::uint8_t CodeNorth = 1;
inline constexpr std::uint8_t CodeEast = 2;
inline constexpr std::uint8_t CodeSouth = 3;
inline constexpr std::uint8_t CodeAct = 16;
inline constexpr std::uint8_t CodeAct2 = 17;
inline constexpr std::uint8_t CodeAct3 = 18;
inline constexpr std::uint8_t CodeLeaveTown = 31;
inline constexpr std::uint8_t CodeCamp = 32;
inline constexpr std::uint8_t CodeNoEffect33 = 33;
inline constexpr std::uint8_t CodeMapScreen = 34;
inline constexpr std::uint8_t CodeSave = 35;
inline constexpr std::uint8_t CodeNoEffect36 = 36;
inline constexpr std::uint8_t CodeNothing = 255;

// Facings.
inline constexpr int FacingWest = 0;
inline constexpr int FacingNorth = 1;
inline constexpr int FacingEast = 2;
inline constexpr int FacingSouth = 3;

inline constexpr std::uint16_t NothingPending = 0xffff;

#pragma pack(push, 1)
struct FieldAction {
  std::uint8_t location;
  std::uint8_t actionClass;
  std::uint8_t code;
  std::int32_t targetX;
  std::int32_t targetY;
  std::int32_t moved;
};
#pragma pack(pop)

// Shared by the field main task and the field input task.
struct FieldInputBlock {
  std::int32_t accept;
  std::int32_t request;
  std::uint8_t code;
  std::uint8_t stop;
  // The input's own: 1 once the left button, down or let go now, was read
  // down with the pointer off the party (its release there is no click on
  // the party: it walked the party under the pointer, or was dragged there).
  std::uint8_t leftHeldOffParty = 0;
};

extern FieldAction g_FieldAction;
// Asks the field to change its location (a LocationIndex code) with a change code.
inline void RequestLocationChange(std::uint8_t location, std::uint8_t code) {
  g_FieldAction.location = location;
  g_FieldAction.actionClass = ActionLocationChange;
  g_FieldAction.code = code;
}
extern std::uint16_t PendingCommandCode;
extern std::int32_t EventRunPending;
