#pragma once
// The settings the scenario-making wizard gathers and what turns them into a
// generated, saved scenario: the scenario code's dice, the slot's summary,
// the hand-off that runs the generator in the main context, and the flash
// over the made slot's row.

#include <cstdint>
#include <string>
#include <ctime>

struct SaveFailure;

inline constexpr int CodeDigitCount = 10;
inline constexpr int HeroNameBufferSize = 128;
inline constexpr int HeroNameMaxBytes = 18;

extern int ChosenSlot;
extern int ChosenDifficulty;
extern int ChosenLegacyIndex;
extern int WizardOptions;
extern std::int16_t CodeDigits[CodeDigitCount];
extern char HeroNameBuffer[HeroNameBufferSize];
extern int ScenarioMadeFlag;

// No slot, difficulty, import or options chosen and no scenario made: as the
// program starts, and as the main menu opens again.
void ResetScenarioChoice();

// The local time MakeRandomScenarioCode reads; tests set their own source.
struct ScenarioClockTime {
  int secondOfDay;  // 0-86399
  int dayOfYear;    // 0 for 1 January
};
using ScenarioClock = ScenarioClockTime (*)();
void SetScenarioClock(ScenarioClock clock);  // null: the machine's local time

// A new code from the clock into the header's code bytes and CodeDigits.
void MakeRandomScenarioCode();
// Code byte i from the two digits (10 x first + second).
int CodeByteOfDigits(int first, int second);

// Fills slot's summary and the header's code from the wizard's choices.
int WriteScenarioSlot(int slot);

// Makes the wizard's scenario in ChosenSlot: the summary, the request, the
// flash and the first save. Runs in a task. 1 when the slot holds the new
// scenario; 0 when its first save failed (a message has been shown and the
// summary matches what is on disk).
int MakeScenarioInSlot();
// The same with the code given as its five numbers (0-99 each) when code is
// not null (the headless run's new game, which has no slot screen: without
// onSlotScreen there is no flash and no list). With `failed`, a scenario
// not made and saved shows no message: why goes there for the caller to
// tell.
int MakeScenarioWithCode(const std::uint8_t* code, bool onSlotScreen, std::string* failed = nullptr);
// What the player is told of a new scenario that could not be saved: its
// cause in the game's words.
std::string NotSavedMessage(const SaveFailure& failure);

// The hand-off to the main context: the task raises the request and waits;
// ServeNewScenarioRequest (in the dispatcher) runs the dice and the
// generator and acknowledges.
int StartNewScenarioRequest(std::int32_t* done);
void NewScenarioRequestTask(std::uintptr_t done);

// The flash over a slot row: phase word 1 while the first and second
// animation run, 2 during the last, 0 at the end.
struct SlotFlashArgs {
  std::int32_t* phase;
  int row;  // 1-8
};
int StartSlotFlash(SlotFlashArgs* args);
void SlotFlashTask(std::uintptr_t args);
void EndSlotFlash(std::uintptr_t args);

inline constexpr int FlashFirstCell = 18;
inline constexpr int FlashSecondCell = 26;
inline constexpr int FlashThirdCell = 34;
inline constexpr int FlashStartEffect = 98;
inline constexpr int FlashStepEffect2 = 99;
inline constexpr int FlashStepEffect5 = 100;
