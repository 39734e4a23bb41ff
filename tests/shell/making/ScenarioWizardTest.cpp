// The scenario-making wizard driven frame by frame with scripted keys and
// input-method strings: its paths by clear flags, the code step and the
// name-entry screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/common/TaskScheduler.h"
#include "engine/display/SpriteNode.h"
#include "engine/ime/ImeInput.h"
#include "engine/text/FontTable.h"
#include "platform/TextCodec.h"
#include "shell/making/LegacyCandidates.h"
#include "shell/making/ScenarioMaking.h"
#include "shell/making/ScenarioWizard.h"
#include "shell/making/TextEntry.h"
#include "shell/save/ScenarioSlots.h"
#include "shell/title/MainMenu.h"
#include "shell/title/TitleMenu.h"
#include "ui/common/Cp932Text.h"
#include "ui/MenuInput.h"
#include "world/records/GameHeader.h"
#include "world/state/SceneWords.h"
#include "support/ToolkitTestKit.h"
#include "support/Sjis.h"
#include "support/KeyCodes.h"

using namespace toolkit;

namespace {

constexpr int kPad0 = 96;  // keypad digits 96-105
constexpr int kTop0 = 48;  // top-row digits
using keycode::kEnter;
using keycode::kDown;
using keycode::kUp;
constexpr int kLeftArrow = 37, kRightArrow = 39, kBackspace = 8, kDelete = 46, kSpace = 32;

using testtext::Sjis;

plat::Event ImeEvent(plat::EventKind kind, const char8_t* utf8) {
  plat::Event e;
  e.kind = kind;
  e.text = reinterpret_cast<const char*>(utf8);
  return e;
}

// The frame loop around the tasks: the input method's open and close
// requests and its strings, as the program entry serves them.
struct WizardFrames {
  WizardFrames() {
    SetImeState(ImeIdle);
    ime.window = true;
    SetImeInput(&ime);
  }
  ~WizardFrames() {
    KillAllTasks();
    ClearMainMenuScreen(0);
    ReleaseImeContext();
    ClearImeInput();
    SetImeState(ImeIdle);
  }
  void Frame(const std::vector<plat::Event>& keys = {}) {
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
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Tap(int vk) {
    if (vk <= 6) {
      Frame({events::Press(vk, mouseX, mouseY)});
      Frame({Release(vk, mouseX, mouseY)});
      return;
    }
    Frame({KeyDown(vk)});
    Frame({KeyUp(vk)});
  }
  void MoveMouse(int x, int y) {
    mouseX = x;
    mouseY = y;
    Frame({MoveTo(x, y)});
  }
  int mouseX = 0, mouseY = 0;
  void Digit(int d) { Tap(kPad0 + d); }
  // The input method reports a string between two frames.
  void Ime(plat::EventKind kind, const char8_t* utf8) {
    ImeMessageHook(ImeEvent(kind, utf8));
    Frame();
  }
  ToolkitDisplay display;
  ToolkitFrames frames;
  ImeInput ime;
};

void SetClearFlagsByLevel(ToolkitDisplay& display, bool easy, bool normal, bool hard) {
  const char flags[4] = {easy ? '\1' : '\0', normal ? '\1' : '\0', hard ? '\1' : '\0', '\0'};
  display.folder.Write("save/orv10000e", std::string(flags, 4));
  ReadClearFlags();
}

struct WizardRun {
  explicit WizardRun(bool easy = false, bool normal = false, bool hard = false) {
    CurrentScene = SceneMainMenu;  // the wizard runs on the title
    SetClearFlagsByLevel(f.display, easy, normal, hard);
    for (int s = 0; s < ScenarioSlotCount; ++s) ResetScenarioSlot(s);
    ScenarioMadeFlag = 0;
    MouseModeFlag = 1;
    block = MenuActionBlock{};
    block.running = StartScenarioMaking(&block);
    Step();
  }
  // One frame, noting the step the wizard is in.
  void Step() {
    f.Frame();
    Note();
  }
  void Note() {
    const int step = CurrentWizardStep();
    if (step != 0 && (visited.empty() || visited.back() != step)) visited.push_back(step);
  }
  void Digit(int d) {
    f.Digit(d);
    Note();
    Step();
  }
  ~WizardRun() { CurrentScene = sceneBefore; }
  std::int32_t sceneBefore = CurrentScene;
  WizardFrames f;
  MenuActionBlock block{};
  std::vector<int> visited;
};

// The text sprite showing exactly `text`; null when none does.
const SpriteNode* ShownText(Screen& screen, const std::string& text) {
  for (PtrListNode* p = screen.scene.head; p != nullptr; p = p->next)
    if (const auto* node = static_cast<const SpriteNode*>(p->item);
        node != nullptr && node->text.on && node->text.bytes == text)
      return node;
  return nullptr;
}

TEST(CodeEntry, EnterWaitsForTenDigitsAndDeleteClosesTheGap) {
  for (std::int16_t& d : CodeDigits) d = -1;
  CodeEntryState s;
  for (int d : {1, 2, 3, 4, 5, 6, 7, 8, 9}) EXPECT_EQ(ApplyCodeEntryKey(s, d), 0);
  EXPECT_EQ(s.complete, 0);
  EXPECT_EQ(ApplyCodeEntryKey(s, EditKeyEnter), 0);  // nine digits: refused
  EXPECT_EQ(ApplyCodeEntryKey(s, 0), 0);
  EXPECT_EQ(s.cursor, 10);
  EXPECT_EQ(s.complete, 1);
  EXPECT_EQ(ApplyCodeEntryKey(s, 5), 0);  // past the tenth place: nothing
  EXPECT_EQ(CodeDigits[9], 0);
  EXPECT_EQ(ApplyCodeEntryKey(s, EditKeyRight), 0);
  EXPECT_EQ(s.cursor, 10);

  // Delete at the fourth place: the rest moves left, the last place empties.
  for (int i = 0; i < 7; ++i) ApplyCodeEntryKey(s, EditKeyLeft);
  ASSERT_EQ(s.cursor, 3);
  ApplyCodeEntryKey(s, EditKeyDelete);
  const std::int16_t afterDelete[CodeDigitCount] = {1, 2, 3, 5, 6, 7, 8, 9, 0, -1};
  EXPECT_TRUE(std::equal(afterDelete, afterDelete + CodeDigitCount, CodeDigits));
  EXPECT_EQ(s.complete, 0);
  EXPECT_EQ(ApplyCodeEntryKey(s, EditKeyEnter), 0);

  // Backspace and Left stop at the first place.
  for (int i = 0; i < 5; ++i) ApplyCodeEntryKey(s, EditKeyBackspace);
  EXPECT_EQ(s.cursor, 0);
  EXPECT_EQ(CodeDigits[0], -1);
  ApplyCodeEntryKey(s, EditKeyBackspace);
  ApplyCodeEntryKey(s, EditKeyLeft);
  EXPECT_EQ(s.cursor, 0);
  // Filling the gaps completes the code again.
  for (int d : {4, 4, 4}) ApplyCodeEntryKey(s, d);
  while (s.cursor < 9) ApplyCodeEntryKey(s, EditKeyRight);
  ApplyCodeEntryKey(s, 1);
  EXPECT_EQ(s.complete, 1);
  EXPECT_EQ(ApplyCodeEntryKey(s, EditKeyEnter), 1);
}

TEST(TextEntryLine, NineCharactersFillTheLineAndInsertionsDropThePassedOnes) {
  const std::string a = Sjis(u8"あ"), ka = Sjis(u8"か");
  TextEntryLine line;
  for (int i = 0; i < 12; ++i) line.Insert(a);
  EXPECT_EQ(line.text.size(), 18u);
  EXPECT_EQ(line.cursor, 9);
  // In the middle: the ninth character is pushed out.
  line.cursor = 3;
  line.Insert(ka + ka);
  EXPECT_EQ(line.text, Sjis(u8"あああかかあああ") + a);
  EXPECT_EQ(line.cursor, 5);
  // A string longer than the room left.
  line.cursor = 8;
  line.Insert(ka + ka + ka);
  EXPECT_EQ(line.text.size(), 18u);
  EXPECT_EQ(line.cursor, 9);
  // Backspace and Delete at the ends.
  TextEntryLine edit;
  edit.Insert(Sjis(u8"あいう"));
  edit.Right();
  EXPECT_EQ(edit.cursor, 3);
  edit.DeleteAt();
  EXPECT_EQ(edit.Chars(), 3);
  edit.cursor = 0;
  edit.DeleteBefore();
  edit.Left();
  EXPECT_EQ(edit.cursor, 0);
  edit.DeleteAt();
  EXPECT_EQ(edit.text, Sjis(u8"いう"));
}

TEST(TextEntryLine, FullWidthCheckAndTypedAscii) {
  struct Case {
    std::string text;
    int expected;
  };
  const Case cases[] = {
      {Sjis(u8"＝"), 0},  {Sjis(u8"●"), 0},  {Sjis(u8"ひらがな"), 0}, {"\x88\x9e", 0}, {"\x88\x9f", 0},
      {"\xea\xa4", 0},    {"A", -1},         {"AB", -1},             {"\x82\xa0\x82", -1},
      {"\x98\x73", -1},   {"\x98\x80", -1},  {"\xea\xa5", -1},       {"", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckFullWidthText(c.text.data(), static_cast<int>(c.text.size())), c.expected) << c.text;
  EXPECT_EQ(WidenTypedAscii("Az09"), Sjis(u8"Ａｚ０９"));
  EXPECT_EQ(WidenTypedAscii(" "), " ");  // the Space key inserts the space; its text is refused
  // An initial text is cut to whole acceptable characters within 18 bytes.
  EXPECT_EQ(FullWidthPrefix(Sjis(u8"あいうえおかきくけこ")), Sjis(u8"あいうえおかきくけ"));
  EXPECT_EQ(FullWidthPrefix(Sjis(u8"あい") + "x" + Sjis(u8"う")), Sjis(u8"あい"));
  EXPECT_EQ(FullWidthPrefix("\x82"), "");
}

TEST(EditKeys, DigitsReadFromKeypadTopRowAndLetterPad) {
  WizardFrames f;
  struct Case {
    int vk;
    int index;
  };
  const Case cases[] = {{kPad0 + 3, 3}, {kTop0 + 1, 1}, {kTop0 + 6, 6}, {kTop0 + 9, 9}, {'M', 0},
                        {'O', 6},       {kEnter, 10},   {kDelete, 16}, {kBackspace, 15}};
  for (const Case& c : cases) {
    f.Frame({KeyDown(c.vk)});
    f.Frame({KeyUp(c.vk)});
    EXPECT_EQ(ReadCodeEntryKey(), c.index) << c.vk;
  }
  f.Frame({KeyDown(kDown)});
  f.Frame({KeyUp(kDown)});
  EXPECT_EQ(ReadCodeEntryKey(), EditKeyNone);  // Down and Up are not code keys
  EXPECT_EQ(ReadEditKeyTriggered(), EditKeyDown);
}

struct PathCase {
  bool easy, normal, hard;
  std::vector<int> answers;  // keys after the slot and the difficulty
  std::vector<int> steps;
  std::vector<std::string> optionLines;
  int options;
};

TEST(Wizard, PathsFollowTheClearFlags) {
  const std::vector<PathCase> cases = {
      {false, false, false, {2}, {1, 4, 8, 10, 11}, {}, 0},
      {true, false, false, {2}, {1, 4, 8, 10, 11}, {"未見イベント優先　なし"}, 0},
      {false, true, false, {1, 1, 1, 2}, {1, 4, 5, 6, 14, 8, 10, 11},
       {"経験値×２　　　　あり", "未見イベント優先　あり"}, 0x14},
      {false, false, true, {1, 1, 2, 2}, {1, 4, 5, 7, 14, 8, 10, 11},
       {"巻物　　　　　　　あり", "未見イベント優先　なし"}, 0x8},
      {true, true, true, {1, 2, 1, 1, 2}, {1, 4, 5, 6, 7, 14, 8, 10, 11},
       {"経験値×２　　　　なし", "巻物　　　　　　　あり", "未見イベント優先　あり"}, 0x18},
  };
  for (const PathCase& c : cases) {
    WizardRun run(c.easy, c.normal, c.hard);
    run.Digit(3);  // slot 3
    run.Digit(2);  // NORMAL
    for (int key : c.answers) run.Digit(key);
    EXPECT_EQ(CurrentWizardStep(), WizardHeroName);
    run.f.Frame();  // the input method opens
    run.f.Ime(plat::EventKind::TextInput, u8"勇者");
    run.f.Tap(kDown);
    run.f.Tap(kEnter);
    run.Step();
    EXPECT_EQ(ConfirmOptionLines(), c.optionLines);
    EXPECT_EQ(WizardOptions, c.options);
    run.Digit(1);  // "メイキング"
    EXPECT_EQ(run.visited, c.steps);
    EXPECT_EQ(ScenarioMadeFlag, 1);
    EXPECT_EQ(run.block.made, 1);
    EXPECT_EQ(run.block.running, 0);
    EXPECT_EQ(ChosenSlot, 2);
    EXPECT_EQ(ChosenDifficulty, 2);
    EXPECT_EQ(std::string(HeroNameBuffer), Sjis(u8"勇者"));
  }
}

TEST(Wizard, CancelLeavesTheFlagDown) {
  for (int cancelAt = 0; cancelAt < 3; ++cancelAt) {
    WizardRun run;
    if (cancelAt >= 1) run.Digit(1);
    if (cancelAt >= 2) run.Digit(1);
    if (cancelAt == 2) {
      run.f.Tap(2);  // brings the mouse mode back
      EXPECT_EQ(run.block.running, 1);
      run.f.Tap(2);  // a right click cancels where "9" is a key
      run.Step();
    } else {
      run.Digit(9);
    }
    EXPECT_EQ(run.block.running, 0) << cancelAt;
    EXPECT_EQ(run.block.made, 0);
    EXPECT_EQ(ScenarioMadeFlag, 0);
  }
}

// Text sprites on the screen.
int TextsShown(Screen& screen) {
  int n = 0;
  for (PtrListNode* p = screen.scene.head; p != nullptr; p = p->next)
    if (const auto* node = static_cast<const SpriteNode*>(p->item); node != nullptr && node->text.on) ++n;
  return n;
}

// A wizard killed while the code is being typed (the program quitting, a
// test ending) takes its page down with its task; the wizard opened next
// starts at its first step and reaches the code step again with nothing of
// the last one's typing.
TEST(Wizard, AWizardKilledWhileTheCodeIsTypedOpensAgainFromItsFirstStep) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    WizardRun run;
    ASSERT_EQ(CurrentWizardStep(), WizardDestinationSlot);
    run.Digit(1);
    run.Digit(1);
    run.f.MoveMouse(480, 320);
    run.f.Tap(1);
    run.f.Tap(1);
    run.Step();
    ASSERT_EQ(CurrentWizardStep(), WizardCodeEntry);
    EXPECT_EQ(CurrentCodeEntry().cursor, 0);  // nothing typed in an earlier round
    const int before = TextsShown(run.f.display.screen);
    for (int d : {3, 1, 4}) run.f.Tap(kTop0 + d);
    run.Step();
    EXPECT_EQ(CurrentCodeEntry().cursor, 3);
    KillAllTasks();
    EXPECT_EQ(run.block.running, 0);
    EXPECT_EQ(CurrentWizardStep(), 0);
    EXPECT_EQ(CurrentCodeEntry().cursor, 0);
    EXPECT_LT(TextsShown(run.f.display.screen), before);
    EXPECT_EQ(TextsShown(run.f.display.screen), 0);
  }
}

TEST(Wizard, TypedCodeAndNameReachTheConfirmation) {
  WizardRun run;
  run.Digit(1);
  run.Digit(1);
  // "はい" by the mouse: the first click brings the mouse mode back.
  run.f.MoveMouse(480, 320);
  run.f.Tap(1);
  EXPECT_EQ(MouseModeFlag, 1);
  run.f.Tap(1);
  run.Step();
  ASSERT_EQ(CurrentWizardStep(), WizardCodeEntry);
  EXPECT_EQ(MouseModeFlag, 1);  // the arrow stays up for the player who came by the mouse
  for (int d : {0, 7, 1, 2, 3, 4, 5, 6, 7}) run.f.Tap(kTop0 + d);
  EXPECT_EQ(MouseModeFlag, 0);  // typed digits hide it, as on every title screen
  run.f.Tap(kEnter);
  run.Step();
  EXPECT_EQ(CurrentWizardStep(), WizardCodeEntry);  // nine digits
  run.f.Tap('L');  // the letter pad's 3
  run.f.Tap(kEnter);
  run.Step();
  ASSERT_EQ(CurrentWizardStep(), WizardHeroName);
  const std::int16_t code[CodeDigitCount] = {0, 7, 1, 2, 3, 4, 5, 6, 7, 3};
  EXPECT_TRUE(std::equal(code, code + CodeDigitCount, CodeDigits));

  // A composition shown, then its result taken once, without Space or Enter
  // seen; ASCII typed without an input method comes in full width.
  run.f.Ime(plat::EventKind::TextEditing, u8"ゆうしゃ");
  run.f.Ime(plat::EventKind::TextInput, u8"勇者");
  run.f.Frames(3);
  EXPECT_EQ(CurrentTextEntryLine().text, Sjis(u8"勇者"));
  run.f.Ime(plat::EventKind::TextInput, u8"A");
  run.f.Ime(plat::EventKind::TextInput, u8"A");
  run.f.Ime(plat::EventKind::TextInput, u8"ｱ");  // half width: dropped
  EXPECT_EQ(CurrentTextEntryLine().text, Sjis(u8"勇者ＡＡ"));
  // A Backspace while a composition is pending is the input method's, also
  // the one that empties it; the next one deletes.
  run.f.Ime(plat::EventKind::TextEditing, u8"か");
  run.f.Frame({KeyDown(kBackspace)});
  run.f.Ime(plat::EventKind::TextEditing, u8"");
  run.f.Frame({KeyUp(kBackspace)});
  run.f.Frame();
  EXPECT_EQ(CurrentTextEntryLine().text, Sjis(u8"勇者ＡＡ"));
  run.f.Tap(kBackspace);
  EXPECT_EQ(CurrentTextEntryLine().text, Sjis(u8"勇者Ａ"));
  // Space inserts a full-width space; its typed " " is not taken again.
  run.f.Tap(kLeftArrow);
  run.f.Frame({KeyDown(kSpace)});
  ImeMessageHook(ImeEvent(plat::EventKind::TextInput, u8" "));
  run.f.Frame({KeyUp(kSpace)});
  run.f.Frame();
  EXPECT_EQ(CurrentTextEntryLine().text, Sjis(u8"勇者　Ａ"));
  run.f.Tap(kRightArrow);
  run.f.Tap(kRightArrow);
  EXPECT_EQ(CurrentTextEntryLine().cursor, 4);
  // Enter held in the text hands the input method an empty composition once
  // a press: what it was composing is gone, the line stays as it was.
  run.f.Ime(plat::EventKind::TextEditing, u8"か");
  run.f.Frame({KeyDown(kEnter)});
  SetImeReadMode(ImeReadComposition);
  EXPECT_EQ(GetImeStringLength(), 0);
  run.f.Ime(plat::EventKind::TextEditing, u8"か");
  run.f.Frame();  // still held: nothing more is handed over
  SetImeReadMode(ImeReadComposition);
  EXPECT_EQ(GetImeStringLength(), 2);
  run.f.Frame({KeyUp(kEnter)});
  run.f.Ime(plat::EventKind::TextEditing, u8"");
  run.f.Frame();
  EXPECT_EQ(CurrentTextEntryLine().text, Sjis(u8"勇者　Ａ"));
  // While another edit key is held the line waits: a result that comes in
  // meanwhile is taken once the key is up, before the key moves the cursor.
  run.f.Frame({KeyDown(kLeftArrow)});
  run.f.Frame();
  run.f.Ime(plat::EventKind::TextInput, u8"B");
  EXPECT_EQ(CurrentTextEntryLine().text, Sjis(u8"勇者　Ａ"));
  run.f.Frame({KeyUp(kLeftArrow)});
  run.f.Frame();
  EXPECT_EQ(CurrentTextEntryLine().text, Sjis(u8"勇者　ＡＢ"));
  EXPECT_EQ(CurrentTextEntryLine().cursor, 4);
  run.f.Tap(kDelete);
  EXPECT_EQ(CurrentTextEntryLine().text, Sjis(u8"勇者　Ａ"));
  EXPECT_EQ(CurrentTextEntryLine().cursor, 4);
  // Down to the button, Up back, Down again and Enter.
  run.f.Tap(kDown);
  EXPECT_TRUE(TextEntryOnButton());
  EXPECT_EQ(GetImeState(), ImeIdle);
  run.f.Tap(kUp);
  EXPECT_FALSE(TextEntryOnButton());
  run.f.Tap(kDown);
  run.f.Tap(kEnter);
  run.Step();
  EXPECT_EQ(CurrentWizardStep(), WizardConfirm);
  EXPECT_EQ(std::string(HeroNameBuffer), Sjis(u8"勇者　Ａ"));
  run.Digit(1);
  EXPECT_EQ(ScenarioMadeFlag, 1);
}

// The code and the name by the mouse alone: a click on a digit's place
// turns it (left up, right down, an empty place starting at 0 or 9; a dash
// counts for the nearer place); the code's [決定] takes a complete code
// only; the name offered in the empty field is kept by a click on its
// [決定], as a typed name is, from the text, without Down.
TEST(Wizard, TheCodeAndTheNameAreGivenByClicks) {
  WizardRun run;
  Screen& screen = run.f.display.screen;
  run.Digit(1);  // slot 1
  run.Digit(2);  // NORMAL: the digits hid the arrow
  const auto clickAt = [&](int x, int y, int button) {
    run.f.MoveMouse(x, y);
    run.f.Tap(button);
    run.Step();
  };
  clickAt(480, 320, 1);  // shows the arrow, answers nothing
  ASSERT_EQ(CurrentWizardStep(), WizardCodeQuestion);
  clickAt(480, 320, 1);  // "はい"
  ASSERT_EQ(CurrentWizardStep(), WizardCodeEntry);

  const SpriteNode* dashes = ShownText(screen, "  -  -  -  -  ");
  const SpriteNode* button = ShownText(screen, Sjis(u8"[ 決定 ]"));
  ASSERT_NE(dashes, nullptr);
  ASSERT_NE(button, nullptr);
  const int dimmedFont = button->text.fontId;
  const int advance = FindFontEntry(TextEntryTextFont)->font->ByteAdvance();
  const int lineY = dashes->text.y + 4, buttonX = button->text.x + 20, buttonY = button->text.y + 6;
  // The middle of the line's column c.
  const auto columnX = [&](int c) { return dashes->text.x + c * advance + advance / 2; };

  struct PlaceClicks {
    int x;       // where the clicks land
    int button;  // 1 left, 2 right
    int clicks;
    int place;
    int digit;   // the place's digit after them
  };
  const PlaceClicks cases[] = {
      {columnX(0), 1, 1, 0, 0},           {columnX(1), 1, 8, 1, 7},  {columnX(2) - 2, 1, 2, 1, 9},  // dash: the place left of it
      {columnX(2) + 2, 1, 2, 2, 1},       {columnX(4), 2, 8, 3, 2},  {columnX(6), 1, 4, 4, 3},
      {columnX(7), 2, 6, 5, 4},           {columnX(9), 1, 6, 6, 5},  {columnX(10), 1, 7, 7, 6},
      {columnX(12), 2, 2, 8, 8},          {columnX(13), 1, 9, 9, 8}, {columnX(13), 1, 1, 9, 9},
      {columnX(1), 1, 1, 1, 0},  // 9 turns to 0
  };
  for (const PlaceClicks& c : cases) {
    SCOPED_TRACE(c.place);
    for (int i = 0; i < c.clicks; ++i) {
      if (CodeDigits[9] == -1 && c.place == 9) {
        // One place short of a code: the button is dimmed and refuses it.
        EXPECT_EQ(ShownText(screen, Sjis(u8"[ 決定 ]"))->text.fontId, dimmedFont);
        clickAt(buttonX, buttonY, 1);
        ASSERT_EQ(CurrentWizardStep(), WizardCodeEntry);
      }
      clickAt(c.x, lineY, c.button);
    }
    EXPECT_EQ(CodeDigits[c.place], c.digit);
    EXPECT_EQ(CurrentCodeEntry().cursor, c.place);
  }
  clickAt(columnX(4), lineY - 20, 1);  // above the line: no place
  const std::int16_t code[CodeDigitCount] = {0, 0, 1, 2, 3, 4, 5, 6, 8, 9};
  EXPECT_TRUE(std::equal(code, code + CodeDigitCount, CodeDigits));
  EXPECT_NE(ShownText(screen, Sjis(u8"[ 決定 ]"))->text.fontId, dimmedFont);
  clickAt(buttonX, buttonY, 2);  // a right click on it: nothing
  ASSERT_EQ(CurrentWizardStep(), WizardCodeEntry);
  clickAt(buttonX, buttonY, 1);
  run.Step();
  ASSERT_EQ(CurrentWizardStep(), WizardHeroName);

  // The name: the one a hero has when none is typed, offered dimmed.
  const SpriteNode* offered = ShownText(screen, Sjis(u8"アレン"));
  ASSERT_NE(offered, nullptr);
  EXPECT_EQ(offered->text.fontId, dimmedFont);
  const SpriteNode* nameButton = ShownText(screen, Sjis(u8"[ 決定 ]"));
  ASSERT_NE(nameButton, nullptr);
  clickAt(nameButton->text.x + 20, nameButton->text.y + 40, 1);  // below it: nothing
  ASSERT_EQ(CurrentWizardStep(), WizardHeroName);
  clickAt(nameButton->text.x + 20, nameButton->text.y + 6, 1);
  run.Step();
  ASSERT_EQ(CurrentWizardStep(), WizardConfirm);
  EXPECT_EQ(std::string(HeroNameBuffer), Sjis(u8"アレン"));
}

// A typed name goes with a click on the button from the text; in play (the
// travel record's renaming) the button answers a click only where the
// control mode takes the mouse, and keeps the name offered as it stands.
TEST(TextEntry, TheButtonTakesTheNameAtAClick) {
  {
    WizardRun run;
    run.Digit(1);
    run.Digit(2);
    run.Digit(2);  // a random code
    run.Step();
    ASSERT_EQ(CurrentWizardStep(), WizardHeroName);
    run.f.Frame();  // the input method opens
    run.f.Ime(plat::EventKind::TextInput, u8"勇者");
    EXPECT_EQ(ShownText(run.f.display.screen, Sjis(u8"アレン")), nullptr);  // the offer gives way to the typing
    const SpriteNode* button = ShownText(run.f.display.screen, Sjis(u8"[ 決定 ]"));
    ASSERT_NE(button, nullptr);
    run.f.MoveMouse(button->text.x + 20, button->text.y + 6);
    run.f.Tap(1);  // the digits hid the arrow: this click shows it
    run.Step();
    ASSERT_EQ(CurrentWizardStep(), WizardHeroName);
    run.f.Tap(1);
    run.Step();
    EXPECT_EQ(CurrentWizardStep(), WizardConfirm);
    EXPECT_EQ(std::string(HeroNameBuffer), Sjis(u8"勇者"));
    EXPECT_EQ(GetImeState(), ImeIdle);  // the input method closed with the screen
  }
  // In play: the control mode decides.
  static char renamed[TextEntryMaxBytes + 1];
  static std::int32_t entered = 0;
  const std::uint8_t modeBefore = g_GameHeader.options.controlMode;
  const std::int32_t sceneBefore = CurrentScene;
  for (const int mode : {ControlKeyboard, ControlMouse}) {
    SCOPED_TRACE(mode);
    WizardFrames f;
    CurrentScene = SceneCovered;
    g_GameHeader.options.controlMode = static_cast<std::uint8_t>(mode);
    entered = 0;
    std::memset(renamed, 0, sizeof renamed);
    ASSERT_NE(StartTask([](std::uintptr_t) { entered = TextEntry(renamed, 30, 194, 0, Sjis(u8"アルン").c_str()); }, 0), 0);
    f.Frame();
    const SpriteNode* button = ShownText(f.display.screen, Sjis(u8"[ 決定 ]"));
    ASSERT_NE(button, nullptr);
    f.MoveMouse(button->text.x + 20, button->text.y + 6);
    f.Tap(1);
    f.Frame();
    EXPECT_EQ(entered, mode == ControlMouse ? 1 : 0);
    EXPECT_EQ(std::string(renamed), mode == ControlMouse ? Sjis(u8"アルン") : "");
  }
  g_GameHeader.options.controlMode = modeBefore;
  CurrentScene = sceneBefore;
}

TEST(Wizard, ImportStepsOnlyWithAUsableCandidate) {
  // Without the earlier game's scenarios the wizard goes on to the difficulty.
  {
    WizardRun run;
    run.Digit(4);
    EXPECT_EQ(CurrentWizardStep(), WizardDifficulty);
  }
  // A stand-in candidate list: only usable candidates are keys.
  for (LegacyCandidate& c : g_LegacyCandidates) c = LegacyCandidate{};
  g_LegacyCandidates[1].usable = 1;
  std::strcpy(g_LegacyCandidates[1].heroName, "Hero");
  g_LegacyCandidates[4].usable = 0;
  EXPECT_EQ(LegacyListKeys(), "29");
  for (LegacyCandidate& c : g_LegacyCandidates) c = LegacyCandidate{};
}

}  // namespace
