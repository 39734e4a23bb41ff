#include "shell/making/ScenarioWizard.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/common/TaskScheduler.h"
#include "engine/common/WorkingState.h"
#include "engine/display/SpriteHandle.h"
#include "engine/input/InputDevice.h"
#include "engine/input/KeyCodes.h"
#include "engine/text/FontTable.h"
#include "shell/making/LegacyCandidates.h"
#include "shell/making/ScenarioMaking.h"
#include "shell/making/TextEntry.h"
#include "shell/save/ScenarioSlots.h"
#include "shell/title/MainMenu.h"
#include "shell/title/ScenarioSelect.h"
#include "shell/title/TitleMenu.h"
#include "ui/common/KeyString.h"
#include "ui/menu/MenuTable.h"
#include "world/gen/roster/Roster.h"

namespace {

constexpr int kWizardTextPriority = 5000;

const MenuTable kYesNoMenu{{.key = 1, .pos = {466, 312}, .text = "はい"},
                           {.key = 2, .pos = {466, 346}, .text = "いいえ"},
                           {.key = 9, .pos = {466, 380}, .text = "中止"}};
const MenuTable kDifficultyMenu{{.key = 1, .pos = {466, 298}, .text = "ＥＡＳＹ"},
                                {.key = 2, .pos = {466, 330}, .text = "ＮＯＲＭＡＬ"},
                                {.key = 3, .pos = {466, 362}, .text = "ＨＡＲＤ"},
                                {.key = 9, .pos = {466, 394}, .text = "中止"}};
const MenuTable kConfirmMenu{{.key = 1, .pos = {370, 396}, .text = "メイキング"},
                             {.key = 9, .pos = {562, 396}, .text = "中止"}};
constexpr const char* kOptionsCaption = "シナリオオプションの設定";
constexpr const char* kCodeCaption = "シナリオコードの入力";
constexpr int kCaptionY = 225;
constexpr int kQuestionY = 257;

// The code step's cursor line for cursor 0-10: one "_" under the place.
constexpr int kCursorColumns[CodeDigitCount + 1] = {0, 1, 3, 4, 6, 7, 9, 10, 12, 13, 14};
constexpr int kCursorLineLength = 15;
constexpr int kCodeDigitsY = 305;
constexpr int kCodeCursorY = 307;
// The code's own button, between the field and the line that asks for
// Enter: dimmed until every digit is set, as the name's is until it is on.
constexpr const char* kCodeButtonLabel = "[ 決定 ]";
constexpr int kCodeButtonY = 329;
// The code entry's lines of half-width digits and dashes (the question that
// names the ten digits, the frame, the dashes, the digits and the cursor)
// are drawn in the typing face of the name entry: the emboldened face packs
// half-width characters cell to cell, so that its digits and dashes run
// together.
constexpr int kCodeEntryFont = TextEntryTextFont;

// The option lines of the confirmation: its condition, its bit, its text.
struct OptionLine {
  int (*offered)();
  int bit;
  const char* format;
};
const OptionLine kOptionLines[3] = {
    {NormalCleared, ScenarioOptionDoubleRewards, "経験値×２　　　　%s"},
    {HardCleared, ScenarioOptionExplorationScrolls, "巻物　　　　　　　%s"},
    {AnyDifficultyCleared, ScenarioOptionUnseenEventsFirst, "未見イベント優先　%s"},
};

using OpenWizard = WorkingState<WizardScreen>;
WizardScreen& TheWizard() { return *OpenWizard::Open(); }

void PutLine(SpriteHandle*& sprite, int font, const std::string& text, int x, int y) {
  if (sprite == nullptr) CreateSprite(&sprite);
  SetSpritePriority(sprite, kWizardTextPriority);
  SetSpriteTextAt(sprite, font, text.data(), static_cast<int>(text.size()), x, y);
}

void PageText(const std::string& text, int x, int y, int font = FontWhite) {
  SpriteHandle* sprite = nullptr;
  PutLine(sprite, font, text, x, y);
  TheWizard().pageTexts.push_back(sprite);
}

void StartPage() {
  AddTitleScreenClearer(ClearWizardPage);
  DrawTitleBackground(WizardBackgroundCell);
}

int ReadRowChoice(const char* keys, const RowPos* rows, const char* const* labels) {
  for (;;) {
    const int hovered = TrackTitleMenuHover(keys, rows, labels, MouseModeFlag, nullptr);
    const int choice = ReadTitleMenuChoice(keys, hovered, MouseModeFlag, 0);
    if (choice != 255) return choice;
    WaitFrames(1);
  }
}

// A yes/no question: 1 "はい", 2 "いいえ", 9 "中止" or a right click.
int AskYesNo() {
  DrawYesNoRows();
  const int answer = ReadRowChoice(kYesNoMenu.Keys(), kYesNoMenu.Positions(), kYesNoMenu.Texts());
  ClearMainMenuScreen(1);
  return answer;
}

// The digits, their dash line and the cursor line stand in the frame's own
// cells, from its fourth one ("[", the full-width space, then the places).
// 23 + the caption's centred x (455) lies three pixels right of that cell
// with the fonts' character extra of -1, so that each of the frame's dashes
// and the dash line's would join into one bar touching the digits on both
// sides.
constexpr int kCodeFrameX = 430;
constexpr int kCodeFramePlacesCell = 3;
int CodeEntryX() {
  const FontEntry* entry = FindFontEntry(kCodeEntryFont);
  const int advance = entry != nullptr && entry->font != nullptr ? entry->font->ByteAdvance() : 0;
  return kCodeFrameX + kCodeFramePlacesCell * advance;
}

std::string CodeDigitText() {
  std::string s;
  for (int i = 0; i < CodeDigitCount; ++i) {
    if (i > 0 && i % 2 == 0) s += ' ';
    const int d = CodeDigits[i];
    s += d >= 0 && d <= 9 ? static_cast<char>('0' + d) : ' ';
  }
  return s;
}

std::string CodeText() {
  char text[32];
  int d[CodeDigitCount];
  for (int i = 0; i < CodeDigitCount; ++i) d[i] = CodeDigits[i] >= 0 && CodeDigits[i] <= 9 ? CodeDigits[i] : 0;
  std::snprintf(text, sizeof text, "%d%d-%d%d-%d%d-%d%d-%d%d", d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], d[8], d[9]);
  return text;
}

using StepFunction = int (*)();
struct WizardStepEntry {
  int step;
  StepFunction run;
};
const WizardStepEntry kSteps[] = {
    {WizardDestinationSlot, DestinationSlotStep}, {WizardImportQuestion, ImportQuestionStep},
    {WizardLegacyList, LegacyListStep},           {WizardDifficulty, DifficultyStep},
    {WizardOptionsQuestion, OptionsQuestionStep}, {WizardExpOption, ExpOptionStep},
    {WizardScrollOption, ScrollOptionStep},       {WizardUnseenOption, UnseenOptionStep},
    {WizardCodeQuestion, CodeQuestionStep},       {WizardCodeEntry, CodeEntryStep},
    {WizardHeroName, NameStep},                   {WizardConfirm, ConfirmStep},
};

StepFunction StepOf(int step) {
  for (const WizardStepEntry& e : kSteps)
    if (e.step == step) return e.run;
  return nullptr;
}

// The confirmed page's lines outlive the wizard: they stay up until the slot
// screen that makes the scenario clears the title screen, in the frame it
// comes, so no bare background shows between the two.
std::vector<SpriteHandle*> g_confirmedPage;

void ClearConfirmedPage() {
  for (SpriteHandle*& s : g_confirmedPage) DestroySprite(&s);
  g_confirmedPage.clear();
}

}  // namespace

void DrawYesNoRows() { DrawTitleMenu(kYesNoMenu.Keys(), kYesNoMenu.Positions(), kYesNoMenu.Texts()); }

WizardScreen::~WizardScreen() {
  for (SpriteHandle*& s : pageTexts) DestroySprite(&s);
  DestroySprite(&codeDigits);
  DestroySprite(&codeCursor);
  DestroySprite(&codeButton);
}

void ClearWizardPage() {
  WizardScreen* wizard = OpenWizard::Open();
  if (wizard == nullptr) return;
  for (SpriteHandle*& s : wizard->pageTexts) DestroySprite(&s);
  wizard->pageTexts.clear();
  DestroySprite(&wizard->codeDigits);
  DestroySprite(&wizard->codeCursor);
  DestroySprite(&wizard->codeButton);
}

int CurrentWizardStep() {
  const WizardScreen* wizard = OpenWizard::Open();
  return wizard != nullptr ? wizard->step : 0;
}
const CodeEntryState& CurrentCodeEntry() {
  static const CodeEntryState kClosed{};
  const WizardScreen* wizard = OpenWizard::Open();
  return wizard != nullptr ? wizard->code : kClosed;
}

int ScenarioMakingWizard() {
  OpenWizard wizard;
  // Only the options question sets options, and it is asked only once a
  // difficulty was cleared: a new scenario never takes an earlier one's.
  WizardOptions = 0;
  int step = WizardDestinationSlot;
  while (step != WizardEnd) {
    wizard->step = step;
    if (step == WizardDone) {
      ScenarioMadeFlag = 1;
      wizard->step = 0;
      ClearConfirmedPage();
      AddTitleScreenClearer(ClearConfirmedPage);
      g_confirmedPage.swap(wizard->pageTexts);
      return 1;
    }
    const StepFunction run = StepOf(step);
    step = run != nullptr ? run() : WizardEnd;
    // The key that answered this step must not answer the next in the same
    // frame; the last step has no next.
    if (step != WizardDone) WaitFrames(1);
  }
  wizard->step = 0;
  return 0;
}

void ScenarioMakingTask(std::uintptr_t argument) {
  auto* block = reinterpret_cast<MenuActionBlock*>(argument);
  if (ScenarioMakingWizard() == 1) block->made = 1;
  else ClearMainMenuScreen(1);
}

int StartScenarioMaking(MenuActionBlock* block) {
  const auto argument = reinterpret_cast<std::uintptr_t>(block);
  return StartTask(ScenarioMakingTask, argument, ClearActionRunning, argument);
}

// --- Step 1: the destination slot -------------------------------------------------

int DestinationSlotStep() {
  DrawScenarioSlotList(1);
  TellSaveFolderProblem();
  TellSlotRecoveries();
  const int choice = ReadSlotRowChoice("123456789", SlotRowFromSummaries);
  ClearMainMenuScreen(1);
  if (choice < 1 || choice > 8) return WizardEnd;
  ChosenSlot = choice - 1;
  PrepareLegacyCandidates();
  return AnyLegacyUsable() ? WizardImportQuestion : WizardDifficulty;
}

// --- Steps 2 and 3: the earlier game's scenario ---------------------------------

void DrawImportQuestion() {
  StartPage();
  PageText("ヴェルナードシナリオの読み込み", 432, kCaptionY);
  PageText("「ヴェルナード」の完結シナリオデータを", 328, kQuestionY);
  PageText("読み込みますか？", 336, 277);
}

int ImportQuestionStep() {
  ChosenLegacyIndex = -1;
  DrawImportQuestion();
  switch (AskYesNo()) {
    case 1: return WizardLegacyList;
    case 2: return WizardDifficulty;
    default: return WizardEnd;
  }
}

std::string LegacyListKeys() {
  char keys[KeyStringCapacity] = "12345679";
  for (int k = 0; k < LegacyCandidateCount; ++k)
    if (g_LegacyCandidates[k].usable != 1) KeyStringRemove(keys, k + 1, KeyStringCapacity);
  return keys;
}

void DrawLegacyList(const char* keys) {
  StartPage();
  DrawSlotRows(keys, "ヴェルナードシナリオの読み込み", 432, SlotRowFromLegacy);
}

int LegacyListStep() {
  const std::string keys = LegacyListKeys();
  DrawLegacyList(keys.c_str());
  const int choice = ReadSlotRowChoice(keys.c_str(), SlotRowFromLegacy);
  ClearMainMenuScreen(1);
  if (choice < 1 || choice > LegacyCandidateCount) return WizardEnd;
  ChosenLegacyIndex = choice - 1;
  return WizardDifficulty;
}

// --- Step 4: the difficulty ---------------------------------------------------------

void DrawDifficultyScreen() {
  StartPage();
  PageText("難易度の選択", 464, kCaptionY);
  PageText("シナリオの難易度を選択してください。", 368, kQuestionY);
  DrawTitleMenu(kDifficultyMenu.Keys(), kDifficultyMenu.Positions(), kDifficultyMenu.Texts());
}

int DifficultyStep() {
  DrawDifficultyScreen();
  const int choice = ReadRowChoice(kDifficultyMenu.Keys(), kDifficultyMenu.Positions(), kDifficultyMenu.Texts());
  ClearMainMenuScreen(1);
  if (choice < 1 || choice > 3) return WizardEnd;
  ChosenDifficulty = choice;
  return NormalCleared() || HardCleared() ? WizardOptionsQuestion : WizardCodeQuestion;
}

// --- Steps 5-7 and 14: the options ---------------------------------------------------

void DrawOptionQuestion(const char* question, int x) {
  StartPage();
  PageText(kOptionsCaption, 416, kCaptionY);
  PageText(question, x, kQuestionY);
}

int OptionsQuestionStep() {
  WizardOptions = 0;
  DrawOptionQuestion("シナリオオプションを設定しますか？", 376);
  switch (AskYesNo()) {
    case 1: return NormalCleared() ? WizardExpOption : WizardScrollOption;
    case 2: return WizardCodeQuestion;
    default: return WizardEnd;
  }
}

int ExpOptionStep() {
  DrawOptionQuestion("「経験値とお金が2倍になる」を有効にしますか？", 356);
  const int answer = AskYesNo();
  if (answer == 9) return WizardEnd;
  if (answer == 1) WizardOptions |= ScenarioOptionDoubleRewards;
  return HardCleared() ? WizardScrollOption : WizardUnseenOption;
}

int ScrollOptionStep() {
  DrawOptionQuestion("「探索に役立つ巻物を所有する」を有効にしますか？", 320);
  const int answer = AskYesNo();
  if (answer == 9) return WizardEnd;
  if (answer == 1) WizardOptions |= ScenarioOptionExplorationScrolls;
  return WizardUnseenOption;
}

int UnseenOptionStep() {
  DrawOptionQuestion("「未見イベントを優先する」を有効にしますか？", 345);
  const int answer = AskYesNo();
  if (answer == 9) return WizardEnd;
  if (answer == 1) WizardOptions |= ScenarioOptionUnseenEventsFirst;
  return WizardCodeQuestion;
}

// --- Steps 8 and 9: the scenario code ------------------------------------------------

void DrawCodeQuestion() {
  StartPage();
  PageText(kCodeCaption, 432, kCaptionY);
  PageText("シナリオコードを入力しますか？", 392, kQuestionY);
}

int CodeQuestionStep() {
  DrawCodeQuestion();
  switch (AskYesNo()) {
    case 1: return WizardCodeEntry;
    case 2: MakeRandomScenarioCode(); return WizardHeroName;
    default: return WizardEnd;
  }
}

void DrawCodeEntryScreen() {
  StartPage();
  PageText(kCodeCaption, 432, kCaptionY);
  PageText("10桁のシナリオコードを入力してください。", 352, kQuestionY, kCodeEntryFont);
  PageText("[　  -  -  -  -  　]", kCodeFrameX, kCodeDigitsY, kCodeEntryFont);
  PageText("入力後にEnterキーを押してください。", 372, 353);
  PageText("  -  -  -  -  ", CodeEntryX(), kCodeDigitsY, kCodeEntryFont);
}

bool CodeDigitsComplete() {
  for (const std::int16_t d : CodeDigits)
    if (d < 0 || d > 9) return false;
  return true;
}

int CodeButtonFont() { return CodeDigitsComplete() ? TextEntryButtonFont : TextEntryDimmedFont; }

void DrawCodeDigits(int cursor) {
  PutLine(TheWizard().codeDigits, kCodeEntryFont, CodeDigitText(), CodeEntryX(), kCodeDigitsY);
  std::string line(kCursorLineLength, ' ');
  line[static_cast<std::size_t>(kCursorColumns[cursor < 0 ? 0 : (cursor > CodeDigitCount ? CodeDigitCount : cursor)])] = '_';
  PutLine(TheWizard().codeCursor, kCodeEntryFont, line, CodeEntryX(), kCodeCursorY);
  PutLine(TheWizard().codeButton, CodeButtonFont(), kCodeButtonLabel, CenteredTitleX(kCodeButtonLabel), kCodeButtonY);
}

int CodePlaceAt(int mx, int my) {
  const FontEntry* entry = FindFontEntry(kCodeEntryFont);
  if (entry == nullptr || entry->font == nullptr) return -1;
  const int advance = entry->font->ByteAdvance();
  if (advance <= 0 || my < kCodeDigitsY || my >= kCodeCursorY + entry->height) return -1;
  // The place whose column's middle is nearest, no further than a column
  // away: a dash between two pairs is split between its neighbours.
  const int x2 = 2 * (mx - CodeEntryX());  // twice the pixels
  int nearest = -1, best = 2 * advance + 1;
  for (int place = 0; place < CodeDigitCount; ++place) {
    const int distance = std::abs(x2 - (2 * kCursorColumns[place] + 1) * advance);
    if (distance < best) {
      best = distance;
      nearest = place;
    }
  }
  return nearest;
}

void StepCodeDigit(CodeEntryState& state, int place, int by) {
  if (place < 0 || place >= CodeDigitCount) return;
  std::int16_t& d = CodeDigits[place];
  d = static_cast<std::int16_t>(d < 0 || d > 9 ? (by > 0 ? 0 : 9) : (d + by % 10 + 10) % 10);
  state.cursor = place;
  state.complete = CodeDigitsComplete() ? 1 : 0;
}

int ApplyCodeEntryKey(CodeEntryState& state, int key) {
  if (key >= 0 && key <= 9) {
    if (state.cursor > 9) return 0;
    CodeDigits[state.cursor++] = static_cast<std::int16_t>(key);
    state.complete = 1;
    for (int i = 0; i < CodeDigitCount; ++i)
      if (CodeDigits[i] == -1) state.complete = 0;
    return 0;
  }
  switch (key) {
    case EditKeyLeft:
      if (state.cursor > 0) --state.cursor;
      break;
    case EditKeyRight:
      if (state.cursor < CodeDigitCount) ++state.cursor;
      break;
    case EditKeyBackspace:
      if (state.cursor > 0) {
        state.complete = 0;
        CodeDigits[--state.cursor] = -1;
      }
      break;
    case EditKeyDelete:
      if (state.cursor <= 9) {
        state.complete = 0;
        int i = state.cursor;
        while (i < CodeDigitCount - 1 && CodeDigits[i] != -1) {
          CodeDigits[i] = CodeDigits[i + 1];
          ++i;
        }
        if (i == CodeDigitCount - 1) CodeDigits[i] = -1;
      }
      break;
    case EditKeyEnter: return state.complete == 1 ? 1 : 0;
    default: break;
  }
  return 0;
}

int CodeEntryStep() {
  for (std::int16_t& d : CodeDigits) d = -1;
  CodeEntryState& code = TheWizard().code;
  code = CodeEntryState{};
  DrawCodeEntryScreen();
  DrawCodeDigits(code.cursor);
  for (;;) {
    WaitFrames(1);
    const int key = ReadCodeEntryKey();
    if (key != EditKeyNone) {
      SetMouseMode(0);  // typing hides the arrow, as a digit does on every title screen
      if (ApplyCodeEntryKey(code, key)) break;
    } else if (EditClickAnswered()) {
      // A click on a place turns its digit one up (left button) or one down
      // (right); one on the button, once every digit is set, ends the step.
      const bool left = KeyTriggered(LeftButton) != 0;
      if (left && code.complete == 1 &&
          PointerOnText(CodeButtonFont(), kCodeButtonLabel, CenteredTitleX(kCodeButtonLabel), kCodeButtonY))
        break;
      StepCodeDigit(code, CodePlaceAt(GetMouseX(), GetMouseY()), left ? 1 : -1);
    } else {
      continue;
    }
    DrawCodeDigits(code.cursor);
  }
  ClearMainMenuScreen(1);
  return WizardHeroName;
}

// --- Step 10: the hero's name ---------------------------------------------------------

void DrawNameScreen() {
  StartPage();
  PageText("名前の入力", 472, kCaptionY);
  PageText("主人公の名前を入力してください。", 384, kQuestionY);
  PageText("[ 　　　　　　　　　　 ]", 416, 305);
  PageText("入力後に↓キーでカーソルを決定にあわせて", 352, 369);
  PageText("Enterキーを押してください。", 352, 389);
}

int NameStep() {
  DrawNameScreen();
  std::memset(HeroNameBuffer, 0, sizeof HeroNameBuffer);
  // The name the hero has when none is typed is offered: a click on the
  // button keeps it, so that a player with the mouse alone gets through.
  TextEntry(HeroNameBuffer, 32, 307, 0, nullptr, RosterDefaultHeroName());
  ClearMainMenuScreen(1);
  return WizardConfirm;
}

// --- Step 11: the confirmation ---------------------------------------------------------

std::vector<std::string> ConfirmOptionLines() {
  std::vector<std::string> lines;
  for (const OptionLine& o : kOptionLines) {
    if (!o.offered()) continue;
    char text[64];
    std::snprintf(text, sizeof text, o.format, (WizardOptions & o.bit) ? "あり" : "なし");
    lines.emplace_back(text);
  }
  return lines;
}

void DrawConfirmScreen() {
  StartPage();
  PageText("シナリオ設定の確認", 440, 216);
  PageText("この設定でシナリオをメイキングします。", 360, 244);
  PageText("シナリオコード", 360, 272);
  PageText("主人公", 360, 292);
  PageText("難易度", 360, 312);
  if (NormalCleared() && HardCleared()) PageText("オプション", 360, 332);
  PageText("[　　　　　　　　　　　]", 492, 272);
  PageText("[　　　　　　　　　　　]", 492, 292);
  PageText(CodeText(), 516, 272);
  PageText(WholeCharsPrefix(HeroNameBuffer, sizeof HeroNameBuffer, HeroNameMaxBytes), 516, 292);
  const int d = ChosenDifficulty >= 1 && ChosenDifficulty <= 3 ? ChosenDifficulty : 1;
  PageText(kDifficultyMenu.Row(d)->text, 472, 312);
  int y = 332;
  for (const std::string& line : ConfirmOptionLines()) {
    PageText(line, 472, y);
    y += 20;
  }
  DrawTitleMenu(kConfirmMenu.Keys(), kConfirmMenu.Positions(), kConfirmMenu.Texts());
}

// The confirmed page stays up until the slot screen that makes the scenario
// replaces it in one frame: no bare background between the two.
int ConfirmStep() {
  DrawConfirmScreen();
  const int choice = ReadRowChoice(kConfirmMenu.Keys(), kConfirmMenu.Positions(), kConfirmMenu.Texts());
  if (choice == 1) return WizardDone;
  ClearMainMenuScreen(1);
  return WizardEnd;
}
