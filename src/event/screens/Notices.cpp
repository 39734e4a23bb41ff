#include "event/screens/Notices.h"

#include "engine/common/TaskScheduler.h"
#include "ui/caption/CaptionWindow.h"
#include "ui/menu/MenuWaits.h"

const char* const NoticeTexts[NoticeCount] = {
    "今は入ることができません。",
    "今は外に出ることができません。",
    "扉は固く閉ざされている。",
};

namespace {

void NoticePopup(std::uintptr_t argument) {
  const auto* block = reinterpret_cast<const NoticeBlock*>(argument);
  const int n = block->text;
  if (n < 1 || n > NoticeCount) return;
  CaptionWindow(NoticeTexts[n - 1], 0, CaptionTextX);
  WaitForKey(0, 0, 0, nullptr);
  CloseCaptionWindow();
}

void NoticeClosed(std::uintptr_t argument) { reinterpret_cast<NoticeBlock*>(argument)->running = 0; }

}  // namespace

void ShowNotice(NoticeBlock* block) {
  if (block == nullptr) return;
  // Outside a task nobody can wait for the notice (and the block may not
  // outlive the call): nothing is shown.
  block->running = 0;
  if (!InTask()) return;
  block->running = 1;
  const auto argument = reinterpret_cast<std::uintptr_t>(block);
  if (!StartTask(NoticePopup, argument, NoticeClosed, argument)) block->running = 0;
}
