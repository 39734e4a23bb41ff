/*
 * Turns the wizard's choices into a generated, saved scenario. WriteScenarioSlot copies the
 * choices into the slot's summary and the header's code. MakeScenarioWithCode then starts a task
 * that raises the request word, and waits frame by frame until the main context has run the
 * generator. After that it fills in the name and title, plays the flash on the slot screen and
 * makes the first save, putting the old summary back if that fails. The steps share the choice
 * globals, g_ScenarioSlots, g_GameHeader and NewScenarioRequest, so their order matters.
 */
#include "shell/making/ScenarioMaking.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "world/state/SceneWords.h"
#include "engine/sound/SoundSystem.h"
#include "shell/making/NewScenarioRequest.h"
#include "shell/making/LegacyImport.h"
#include "world/records/GameHeader.h"
#include "shell/save/SaveGame.h"
#include "shell/save/ScenarioSlots.h"
#include "shell/title/ScenarioSelect.h"
#include "shell/title/TitleMenu.h"
#include "world/common/GameRandom.h"
#include "world/records/WorldRecord.h"
#include "world/tables/CharaTable.h"

int ChosenSlot = 0;
int ChosenDifficulty = 1;
// -1 means no import; any other value makes WriteScenarioSlot hand over that candidate's
// companions.
int ChosenLegacyIndex = -1;
int WizardOptions = 0;
// -1 marks a place not yet set; Digit reads it as 0.
std::int16_t CodeDigits[CodeDigitCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
char HeroNameBuffer[HeroNameBufferSize] = {};
int ScenarioMadeFlag = 0;

// CodeDigits and HeroNameBuffer keep their contents here; the wizard's code and name steps fill
// them afresh.
void ResetScenarioChoice() {
  ChosenSlot = 0;
  ChosenDifficulty = 1;
  ChosenLegacyIndex = -1;
  WizardOptions = 0;
  ScenarioMadeFlag = 0;
}

namespace {

constexpr int kSecondsPerDay = 86400;
constexpr int kFlashX = 244;
constexpr int kFlashPriority = 200;
constexpr int kFlashFrames = 8;
constexpr int kFlashDelay = 5;
constexpr const char* kNotSavedLine = "シナリオを保存できませんでした。";

ScenarioClockTime LocalClock() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return ScenarioClockTime{local.tm_sec + 60 * local.tm_min + 3600 * local.tm_hour, local.tm_yday};
}

ScenarioClock g_clock = LocalClock;

int Digit(int i) { return CodeDigits[i] >= 0 && CodeDigits[i] <= 9 ? CodeDigits[i] : 0; }

void StartFlashPart(SpriteHandle* sprite, int cell, int x, int y) {
  PlaceSprite(sprite, EditionCell(cell), x, y, kFlashPriority);
  AnimateSprite(sprite, kFlashFrames, kFlashDelay, 1, 0, -1);
}

// Kept outside the task because EndSlotFlash must reach it and receives only the task's argument.
// There is one handle, so only one flash can run at a time.
SpriteHandle* g_flashSprite = nullptr;

}  // namespace

// The cause picks the second line. Other leaves the switch and gets the system's reason only when
// an error number is present, otherwise the first line stands alone.
std::string NotSavedMessage(const SaveFailure& failure) {
  const std::string first = std::string(kNotSavedLine) + "\r\n";
  switch (failure.cause) {
    case SaveFailureCause::NoSpace:
    case SaveFailureCause::FileTooLarge: return first + "空き容量などをお確かめください。";
    case SaveFailureCause::CannotWrite:
      return first + "セーブフォルダ" + SaveFolderNameText() + "に書き込めません。\r\n" + SystemReasonText(failure.error);
    case SaveFailureCause::FolderTaken:
      return first + "セーブフォルダ" + SaveFolderNameText() + "は、\r\nほかに起動しているゲームが使っています。";
    case SaveFailureCause::FolderMoved:
      return first + "セーブフォルダ" + SaveFolderNameText() + "が、\r\nほかのフォルダに差し替えられています。";
    case SaveFailureCause::Other: break;
  }
  return failure.error != 0 ? first + SystemReasonText(failure.error) : std::string(kNotSavedLine);
}

void SetScenarioClock(ScenarioClock clock) { g_clock = clock != nullptr ? clock : LocalClock; }

// The code depends on nothing but the second and the day, so equal clock readings give equal
// codes. WriteScenarioSlot later rebuilds the header's bytes from CodeDigits, so both must be set
// here.
void MakeRandomScenarioCode() {
  ScenarioClockTime t = g_clock();
  // A clock set from outside, or a leap second (86400), can pass the range; such a value counts as
  // 0.
  if (t.secondOfDay < 0 || t.secondOfDay >= kSecondsPerDay) t.secondOfDay = 0;
  if (t.dayOfYear < 0 || t.dayOfYear > 365) t.dayOfYear = 0;
  // The seed takes the second modulo 65536, and the loops below spend one draw per day plus one
  // for the part that did not fit. At 20:00:00 on 11 January, second 72000 seeds 6464 and 10 + 1
  // draws are thrown away.
  SeedRandom(static_cast<std::uint32_t>(t.secondOfDay % 65536));
  for (int i = 0; i < t.dayOfYear; ++i) Random();
  for (int i = 0; i < t.secondOfDay / 65536; ++i) Random();
  for (int i = 0; i < 5; ++i) g_GameHeader.scenarioCode[i] = static_cast<std::uint8_t>(Random() % 100);
  // Each byte becomes two decimal digits, tens first: 47 gives 4 and 7, 5 gives 0 and 5.
  for (int i = 0; i < 5; ++i) {
    CodeDigits[2 * i] = static_cast<std::int16_t>(g_GameHeader.scenarioCode[i] / 10);
    CodeDigits[2 * i + 1] = static_cast<std::int16_t>(g_GameHeader.scenarioCode[i] % 10);
  }
}

// The digits are joined as text and read back as decimal: 4 and 7 give 47, 0 and 7 give "07",
// which is 7.
int CodeByteOfDigits(int first, int second) {
  char text[16];
  std::snprintf(text, sizeof text, "%d%d", first, second);
  return std::atoi(text);
}

int WriteScenarioSlot(int slot) {
  if (!IsSummarySlot(slot)) return 0;
  ScenarioSlot& s = g_ScenarioSlots[slot];
  for (int i = 0; i < 5; ++i) s.scenarioCode[i] = static_cast<std::uint8_t>(CodeByteOfDigits(Digit(2 * i), Digit(2 * i + 1)));
  // RollScenarioDice works from the header, so the code must be there before the request is
  // raised.
  std::memcpy(g_GameHeader.scenarioCode, s.scenarioCode, sizeof s.scenarioCode);
  s.difficulty = ChosenDifficulty;
  s.optionBits = WizardOptions;
  const std::string name = WholeCharsPrefix(HeroNameBuffer, sizeof HeroNameBuffer, HeroNameMaxBytes);
  // Cleared first so that a shorter name leaves no tail of a longer one.
  std::memset(s.heroName, 0, sizeof s.heroName);
  std::memcpy(s.heroName, name.data(), name.size());
  s.heroLevel = 1;
  if (ChosenLegacyIndex != -1) HandOverLegacyCompanions(ChosenLegacyIndex);
  return 1;
}

void NewScenarioRequestTask(std::uintptr_t argument) {
  auto* done = reinterpret_cast<std::int32_t*>(argument);
  NewScenarioRequest.request = 1;
  // ServeNewScenarioRequest leaves this word at 1, so without the reset a second scenario would
  // end the wait below at once.
  NewScenarioRequest.acknowledge = 0;
  while (NewScenarioRequest.acknowledge == 0) WaitFrames(1);
  *done = 1;
  // Serving the request set the scene to play; the menu is still up, so it is put back.
  CurrentScene = SceneMainMenu;
}

// The task writes through done when it ends, so the caller must keep that word alive until it
// turns 1.
int StartNewScenarioRequest(std::int32_t* done) {
  return StartTask(NewScenarioRequestTask, reinterpret_cast<std::uintptr_t>(done));
}

void EndSlotFlash(std::uintptr_t) {
  if (g_flashSprite != nullptr) DestroySprite(&g_flashSprite);
}

// Runs three parts of 40 frames each. Phase 2 tells the maker to redraw the list beneath the last
// part, and phase 0 that args is no longer needed.
void SlotFlashTask(std::uintptr_t argument) {
  auto* args = reinterpret_cast<SlotFlashArgs*>(argument);
  std::int32_t* phase = args->phase;
  // Rows are 52 pixels apart: row 1 gives 93, row 8 gives 457.
  const int y = 52 * args->row + 41;
  CreateSprite(&g_flashSprite);
  int effect = -1;
  *phase = 1;
  StartSound(EditionSoundId(FlashStartEffect), &effect);
  StartFlashPart(g_flashSprite, FlashFirstCell, kFlashX, y);
  WaitFrames(40);
  ClearSpriteImage(g_flashSprite);
  StopSound(effect);
  StartFlashPart(g_flashSprite, FlashSecondCell, kFlashX, y);
  // Eight steps of 5 frames span the second part; its sounds come 10 and 25 frames in.
  for (int step = 0; step < 8; ++step) {
    if (step == 2) StartSound(EditionSoundId(FlashStepEffect2));
    if (step == 5) StartSound(EditionSoundId(FlashStepEffect5));
    WaitFrames(5);
  }
  ClearSpriteImage(g_flashSprite);
  *phase = 2;
  StartSound(EditionSoundId(FlashStartEffect), &effect);
  StartFlashPart(g_flashSprite, FlashThirdCell, kFlashX, y);
  WaitFrames(40);
  ClearSpriteImage(g_flashSprite);
  StopSound(effect);
  DestroySprite(&g_flashSprite);
  *phase = 0;
}

int StartSlotFlash(SlotFlashArgs* args) {
  return StartTask(SlotFlashTask, reinterpret_cast<std::uintptr_t>(args), EndSlotFlash, 0);
}

int MakeScenarioInSlot() { return MakeScenarioWithCode(nullptr, true); }

int MakeScenarioWithCode(const std::uint8_t* code, bool onSlotScreen, std::string* failed) {
  const int s = ChosenSlot;
  if (!IsSummarySlot(s)) return 0;
  // Said by the caller when it asks for why, else told here.
  const auto notMade = [&](const std::string& why, const std::string& message) {
    if (failed != nullptr) *failed = why;
    else ShowTitleMessage(message.c_str());
    return 0;
  };
  // Copied before the reset, since both failure paths below restore the summary from it.
  const ScenarioSlot before = g_ScenarioSlots[s];
  // Starts at 1, not 0: the waits below take 0 as finished and would end before the flash task had
  // first run, while it still points at this function's locals.
  std::int32_t phase = 1;
  ResetScenarioSlot(s);
  WriteScenarioSlot(s);
  // A given code replaces the one made from CodeDigits in both places, so that summary and dice
  // agree.
  if (code != nullptr) {
    std::memcpy(g_ScenarioSlots[s].scenarioCode, code, sizeof g_ScenarioSlots[s].scenarioCode);
    std::memcpy(g_GameHeader.scenarioCode, code, sizeof g_GameHeader.scenarioCode);
  }
#if defined(ORV_EDITION_DELUXE)
  // The slot's old files stay until the new game's first save replaces them
  // all in one set: a scenario that is never saved leaves the old one whole.
  const int presetRead = ReadPriorityEventPart(s);
  // Each event number is two bytes, low byte first: 5 then 1 gives 261. When nothing was read, all
  // 16 entries become -1.
  for (int i = 0; i < 16; ++i) {
    std::int16_t event = -1;
    if (presetRead) event = static_cast<std::int16_t>(g_PriorityEventBuffer[2 * i] | (g_PriorityEventBuffer[2 * i + 1] << 8));
    g_GameHeader.priorityEvents[i].eventNumber = event;
  }
#endif
  std::int32_t done = 0;
  if (!StartNewScenarioRequest(&done)) {
    g_ScenarioSlots[s] = before;
    return notMade("no task was free to make it", kNotSavedLine);
  }
  while (done == 0) WaitFrames(1);
  // A slot without a hero name reads as empty: a name never typed is the
  // generated hero's own.
  if (g_ScenarioSlots[s].heroName[0] == '\0') {
    if (const CharaRecord* hero = GetCharaRecord(0); hero != nullptr) {
      const std::string name = WholeCharsPrefix(hero->unit.name, sizeof hero->unit.name, HeroNameMaxBytes);
      std::memcpy(g_ScenarioSlots[s].heroName, name.data(), name.size());
    }
  }
  // Waits for the generator, since the title is the new world's name, and comes before the list is
  // drawn and the save is made.
  std::memset(g_ScenarioSlots[s].title, 0, sizeof g_ScenarioSlots[s].title);
  const std::string title = WholeCharsPrefix(g_World.name, sizeof g_World.name, sizeof g_World.name - 1);
  std::memcpy(g_ScenarioSlots[s].title, title.data(), title.size());

  SlotFlashArgs flash{&phase, s + 1};
  if (onSlotScreen) {
    if (StartSlotFlash(&flash)) {
      while (phase != 2 && phase != 0) WaitFrames(1);
      ClearMainMenuScreen(0);
      DrawScenarioSlotList(0);
      while (phase != 0) WaitFrames(1);
    } else {
      ClearMainMenuScreen(0);
      DrawScenarioSlotList(0);
    }
  }

  // The request task left the scene at the main menu, so play is set around SaveGame and the menu
  // restored on either outcome.
  CurrentScene = ScenePlay;
  g_GameHeader.slotNumber = s;
  // The slot's files and its summary change together; the system file
  // follows (a kill before it is mended from the slot's own summary).
  SaveFailure failure;
  const int saved = SaveGame(s, 1, &failure);
  if (saved) WriteSystemFile();
  else g_ScenarioSlots[s] = before;  // the slot still holds its earlier scenario
  CurrentScene = SceneMainMenu;
  if (!saved) {
    // The list on screen already shows the new scenario, so it is drawn again from the restored
    // summary.
    if (onSlotScreen) DrawScenarioSlotList(0);
    return notMade("its save failed: " + failure.why, NotSavedMessage(failure));
  }
  return saved;
}
