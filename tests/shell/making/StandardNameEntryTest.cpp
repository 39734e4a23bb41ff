// The standard edition's name entry: a confirmed string goes into the line
// and nowhere else, so the typed name is on screen once, never again as a
// composition handed back to the input method.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/SpriteNode.h"
#include "engine/ime/ImeInput.h"
#include "platform/TextCodec.h"
#include "shell/making/TextEntry.h"
#include "shell/title/TitleMenu.h"
#include "support/ToolkitTestKit.h"
#include "support/Sjis.h"

using namespace toolkit;

namespace {

using testtext::Sjis;

char g_name[32];
std::int32_t g_entered = 0;

void TextEntryTask(std::uintptr_t) { g_entered = TextEntry(g_name, 0, 300, 0, nullptr); }

// Text sprites on screen whose text holds `part`.
int TextsHolding(Screen& screen, const std::string& part) {
  int n = 0;
  for (PtrListNode* p = screen.scene.head; p != nullptr; p = p->next)
    if (const SpriteNode* node = NodeOf(p);
        node != nullptr && node->text.on && std::string(node->text.bytes).find(part) != std::string::npos)
      ++n;
  return n;
}

TEST(StandardNameEntry, TypedNameIsShownOnce) {
  if (IsDeluxe) GTEST_SKIP() << "the standard edition's own form";
  ToolkitDisplay display;
  ToolkitFrames frames;
  ImeInput ime;
  ime.window = true;
  SetImeState(ImeIdle);
  SetImeInput(&ime);
  // The frame loop's input-method points around the tasks.
  const auto frame = [&](const std::vector<plat::Event>& keys = {}) {
    if (GetImeState() == ImeOpenRequested) {
      OpenIme();
      SetImeState(ImeOpen);
    }
    frames.Frame(keys);
    ApplyQueuedImeString();
    if (GetImeState() == ImeCloseRequested) {
      CloseIme();
      SetImeState(ImeIdle);
    }
  };
  const auto ime_event = [&](plat::EventKind kind, const char8_t* utf8) {
    plat::Event e;
    e.kind = kind;
    e.text = reinterpret_cast<const char*>(utf8);
    ImeMessageHook(e);
    frame();
  };
  g_entered = 0;
  ASSERT_NE(StartTask(TextEntryTask, 0), 0);
  frame();
  frame();
  ASSERT_EQ(GetImeState(), ImeOpen);

  const std::string hero = Sjis(u8"勇者");
  ime_event(plat::EventKind::TextEditing, u8"ゆうしゃ");
  EXPECT_EQ(TextsHolding(display.screen, Sjis(u8"ゆうしゃ")), 1);  // the composition, shown once
  ime_event(plat::EventKind::TextInput, u8"勇者");
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(CurrentTextEntryLine().text, hero);
  EXPECT_TRUE(ime.composition.empty());  // nothing handed back to the input method
  EXPECT_EQ(TextsHolding(display.screen, hero), 1);
  EXPECT_EQ(TextsHolding(display.screen, Sjis(u8"ゆうしゃ")), 0);

  // A second string joins the first; still one name on screen, and the
  // confirmed text is taken into the line exactly once.
  ime_event(plat::EventKind::TextEditing, u8"あ");
  ime_event(plat::EventKind::TextInput, u8"亜");
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(CurrentTextEntryLine().text, Sjis(u8"勇者亜"));
  EXPECT_EQ(TextsHolding(display.screen, hero), 1);
  EXPECT_TRUE(ime.composition.empty());

  // Down and Enter hand the name over as typed.
  frame({KeyDown(40)});
  frame({KeyUp(40)});
  frame({KeyDown(VkEnter)});
  frame({KeyUp(VkEnter)});
  frame();
  EXPECT_EQ(g_entered, 1);
  EXPECT_EQ(std::string(g_name), Sjis(u8"勇者亜"));

  KillAllTasks();
  ClearMainMenuScreen(0);
  ReleaseImeContext();
  ClearImeInput();
  SetImeState(ImeIdle);
}

}  // namespace
