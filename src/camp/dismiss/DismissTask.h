#pragma once
// Sending a companion away (仲間離別): the member is chosen, its status page
// shown for confirmation, and the member answers: it refuses, or leaves paid,
// taking equipment, or with nothing.
//
// The quest scripts' dismissal (ScriptScreens.h) carries a block of the same
// name; the camp's own lives in the camp namespace.

#include <cstdint>

namespace camp {

struct DismissBlock {
  std::int32_t* state;        // 1 choosing, 2 confirming, 3 talking, 0 ended, 4 refused
  std::int32_t* chara;        // the chosen member's character id (after the confirmation)
  std::int32_t* slot;         // the chosen party slot at the end (-1 cancelled)
  std::int32_t messageKind;   // of the answer; nonzero also: HUD mode 3 after "はい", else 4
  std::int32_t retry;         // 1: after a refusal the choice starts again
  const char* refusal;        // a refusal line used instead of the standard ones, or null
};

inline constexpr int DismissChoosing = 1;
inline constexpr int DismissConfirming = 2;
inline constexpr int DismissTalking = 3;
inline constexpr int DismissEnded = 0;
inline constexpr int DismissEndedRefused = 4;
// What a caller's slot holds until the screen writes it, last, as it ends.
inline constexpr std::int32_t DismissSlotUnwritten = -2;

// Starts the task; 1 when it started (the state then reads 1), else 0 with
// the state left 0 and the slot -1.
int StartDismissCompanion(DismissBlock* block);
void DismissTask(std::uintptr_t block);

}  // namespace camp

inline constexpr const char* DismissTitleText = "仲間離別";
inline constexpr const char* DismissChooseText = "誰をパーティーから外しますか？";
inline constexpr const char* DismissConfirmText = "パーティーから外しますか？";
inline constexpr const char* SilentAnswerText = "×××××××";
