#pragma once
// The notices a running quest gives when it keeps the party out: 1 the town
// cannot be entered, 2 it cannot be left, 3 the facility's door is shut.
// The notice runs as a task of its own; its caller waits while `running`.

#include <cstdint>

inline constexpr int NoticeCount = 3;
extern const char* const NoticeTexts[NoticeCount];

struct NoticeBlock {
  std::int32_t text;     // 1-3
  std::int32_t running;  // cleared when the notice has closed
};
void ShowNotice(NoticeBlock* block);
