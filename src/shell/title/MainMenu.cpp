#include "shell/title/MainMenu.h"

#include <string>

#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "engine/common/WorkingState.h"
#include "world/state/SceneWords.h"
#include "engine/sound/SoundSystem.h"
#include "shell/intro/NewGameIntro.h"
#include "platform/Platform.h"
#include "world/records/GameHeader.h"
#include "shell/PersistentData.h"
#include "shell/books/Books.h"
#include "shell/making/ScenarioMaking.h"
#include "shell/making/ScenarioWizard.h"
#include "world/state/ScenarioFlags.h"
#include "world/tables/GameTables.h"
#include "shell/save/SaveGame.h"
#include "shell/save/ScenarioSlots.h"
#include "shell/title/ScenarioSelect.h"
#include "shell/title/TitleMenu.h"
#include "ui/menu/MenuTable.h"

namespace {

const MenuTable kQuitMenu{{.key = 1, .pos = {410, 556}, .text = "はい"}, {.key = 2, .pos = {410, 588}, .text = "いいえ"}};
constexpr int kCaptionY = 460;
constexpr int kQuitQuestionY = 499;

int g_titleMusicId = -1;
int g_musicPiece = -1;
// The block the running action reports to, and the introduction's running
// word. They are not on the main menu's stack: the completions that clear
// them must never write into a stack that may have been unwound or taken by
// another task.
MenuActionBlock g_actionBlock{};
std::int32_t g_introRunning = 0;

// A piece that is still playing goes on (the title tune after "いいえ" to
// the quit question); another replaces it.
void StartMusic(int piece) {
  if (g_titleMusicId >= 0 && g_musicPiece == piece && GetSoundState(g_titleMusicId) == 0) return;
  if (g_titleMusicId >= 0) StopSound(g_titleMusicId);
  g_titleMusicId = -1;
  g_musicPiece = piece;
  StartSound(EditionSoundId(piece), &g_titleMusicId);
}

void StopTitleMusic() {
  if (g_titleMusicId >= 0) StopSound(g_titleMusicId);
  g_titleMusicId = -1;
  g_musicPiece = -1;
}


// A headless run may ask for one new game (orv-run --new-game): with no menu
// and no introduction its scenario is made in slot 1, saved and loaded, and
// play starts.
bool g_newGameServed = false;

// The run ends with RequestedNewGameFailed, saying why its new game did not start.
bool RefuseRequestedNewGame(const std::string& why) {
  plat::ReportProblem("the requested new game cannot start: " + why);
  plat::PostQuit(RequestedNewGameFailed);
  return true;
}

bool StartRequestedNewGame() {
  int code[ScenarioCodeNumbers] = {};
  int difficulty = 0;
  if (g_newGameServed || !HeadlessNewGameRequested(code, difficulty)) return false;
  g_newGameServed = true;
  // A scenario made from tables that were not all read is not the game's.
  if (TableFilesNotRead().Any()) return RefuseRequestedNewGame(DescribeTableProblems());
  std::uint8_t bytes[5];
  for (int i = 0; i < 5; ++i) bytes[i] = static_cast<std::uint8_t>(code[i]);
  ChosenSlot = 0;
  ChosenDifficulty = difficulty;
  ChosenLegacyIndex = -1;
  WizardOptions = 0;
  HeroNameBuffer[0] = '\0';
  FullReset();
  g_GameHeader.slotNumber = ChosenSlot;
  if (std::string why; !MakeScenarioWithCode(bytes, false, &why)) {
    ClearMainMenuScreen(0);
    return RefuseRequestedNewGame("the scenario was not made and saved: " + why);
  }
  if (!LoadChosenSlot()) {
    ClearMainMenuScreen(0);
    return RefuseRequestedNewGame("its save could not be loaded");
  }
  ClearMainMenuScreen(0);
  NextScene = ScenePlay;
  if (RequestedNewGameStart != nullptr) RequestedNewGameStart();
  return true;
}

}  // namespace

int (*RequestedNewGameStart)() = nullptr;

bool HeadlessNewGameRequested(int code[ScenarioCodeNumbers], int& difficulty) {
  const char* text = plat::HeadlessNewGameText();
  return text != nullptr && ReadNewGameText(text, code, difficulty);
}

const MenuActionStarter MainMenuHandlers[MainMenuActionCount] = {StartScenarioSelect, StartScenarioMaking,
                                                                 CharacterBook, EventFootprints, StartQuitQuestion};

void ClearActionRunning(std::uintptr_t block) { reinterpret_cast<MenuActionBlock*>(block)->running = 0; }

int AnyDifficultyCleared() { return g_ClearFlags[0] == 1 || g_ClearFlags[1] == 1 || g_ClearFlags[2] == 1; }
int NormalCleared() { return g_ClearFlags[1] == 1; }
int HardCleared() { return g_ClearFlags[2] == 1; }

// The book of characters and the trail of events open once a difficulty is
// cleared.
MenuTable MainMenuTable() {
  const bool cleared = AnyDifficultyCleared() != 0;
  return MenuTable{
      {.key = 1, .pos = {410, 492}, .text = "シナリオ選択", .starts = ActionScenarioSelect},
      {.key = 2, .pos = {410, 524}, .text = "シナリオ・メイキング", .starts = ActionScenarioMaking},
      {.key = 3, .pos = {410, 556}, .text = "キャラクター図鑑", .shown = cleared, .starts = ActionCharacterBook},
      {.key = 4, .pos = {410, 588}, .text = "イベントの足跡", .shown = cleared, .starts = ActionEventFootprints},
      {.key = 9, .pos = {410, 620}, .text = "ゲーム終了", .starts = ActionQuitQuestion},
  };
}

void DrawMainMenu() {
  ReadClearFlags();
  DrawTitleBackground(TitleBackgroundCell);
  const MenuTable menu = MainMenuTable();
  DrawTitleMenu(menu.Keys(), menu.Positions(), menu.Texts());
  DrawTitleCaption(0, "メインメニュー", kCaptionY);
}

int ReadMainMenuChoice() {
  const MenuTable menu = MainMenuTable();
  const char* keys = menu.Keys();
  for (;;) {
    const int hovered = TrackTitleMenuHover(keys, menu.Positions(), menu.Texts(), MouseModeFlag, nullptr);
    const int key = ReadTitleMenuChoice(keys, hovered, MouseModeFlag, 1);
    if (key != 255) return menu.Starts(key);
    WaitFrames(1);
  }
}

void ResetMainMenuWords() {
  MouseModeFlag = 1;
  ResetScenarioChoice();
}

void MainMenuTask(std::uintptr_t) {
  // The title's screen and tune go with the menu, however its task ends.
  ScopeExit takeDownTitle([] {
    ClearMainMenuScreen(0);
    StopTitleMusic();
  });
  if (StartRequestedNewGame()) return;
  ResetMainMenuWords();
  ShowMouseCursor(1);
  for (;;) {
    for (int slot = 0; slot < ScenarioSlotCount; ++slot)
      if (!SlotExists(slot)) {
        ReportHiddenSlot(slot);
        ResetScenarioSlot(slot);
      }
    StartMusic(MainMenuMusic);
    DrawMainMenu();
    ShowMouseCursor(MouseModeFlag);
    int choice = ReadMainMenuChoice();
    if (choice == ActionQuitQuestion) {
      ClearMainMenuScreen(1);
    } else {
      ClearMainMenuScreen(0);
      StopTitleMusic();
      StartMusic(ActionMusic);
    }
    // The released digit that chose the action must not also answer the
    // action's first question in this frame.
    WaitFrames(1);
    MenuActionBlock& block = g_actionBlock;
    for (;;) {
      block = MenuActionBlock{};
      // The word is raised only for a task that started: a starter that
      // found no free task counts as an action that ended at once.
      if (MainMenuHandlers[choice](&block)) {
        block.running = 1;
        while (block.running != 0) WaitFrames(1);
      } else {
        WaitFrames(1);  // the key that chose it must not choose again in this frame
      }
      if (block.made != 1) break;
      choice = ActionScenarioSelect;  // scenario select makes the new scenario at once
    }
    if (block.startPlay == 1) {
      StopTitleMusic();
      StartMusic(PlayStartMusic);
      // The introduction's completion clears the word.
      g_introRunning = 1;
      if (StartNewGameIntro(&g_introRunning))
        while (g_introRunning != 0) WaitFrames(1);
      NextScene = ScenePlay;
      StopTitleMusic();
      return;
    }
    if (block.quit == 1) {
      NextScene = SceneQuit;
      return;
    }
    if (choice != ActionQuitQuestion) StopTitleMusic();
  }
}

void StartMainMenu(std::int32_t* running) {
  if (!StartTask(MainMenuTask, 0, ClearRunningWord, reinterpret_cast<std::uintptr_t>(running))) *running = 0;
}

void DrawQuitQuestion() {
  DrawTitleBackground(TitleBackgroundCell);
  DrawTitleMenu(kQuitMenu.Keys(), kQuitMenu.Positions(), kQuitMenu.Texts());
  DrawTitleCaption(0, "ゲーム終了", kCaptionY);
  DrawTitleCaption(1, "ゲームを終了しますか？", kQuitQuestionY);
}

int ReadQuitAnswer() {
  for (;;) {
    const int hovered = TrackTitleMenuHover(kQuitMenu.Keys(), kQuitMenu.Positions(), kQuitMenu.Texts(), MouseModeFlag,
                                            nullptr);
    const int key = ReadTitleMenuChoice(kQuitMenu.Keys(), hovered, MouseModeFlag, 1);
    if (key == 1 || key == 2) return key;
    WaitFrames(1);
  }
}

void QuitTask(std::uintptr_t argument) {
  auto* block = reinterpret_cast<MenuActionBlock*>(argument);
  DrawQuitQuestion();
  const int answer = ReadQuitAnswer();
  ClearMainMenuScreen(1);
  if (answer == 1) block->quit = 1;
}

int StartQuitQuestion(MenuActionBlock* block) {
  const auto argument = reinterpret_cast<std::uintptr_t>(block);
  return StartTask(QuitTask, argument, ClearActionRunning, argument);
}
