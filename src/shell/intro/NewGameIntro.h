#pragma once
// The introduction before play: the scenario's prologue scrolls over its
// prologue movie, then a new scenario is greeted with the hero's name letter
// by letter, a continued one told how much game time has passed.

#include <cstdint>
#include <string>
#include <string_view>

extern std::int16_t IntroState;  // 1 text and movie, 3 new scenario, 4 continued, negative to end
extern std::int16_t IntroStartedState;
extern std::uint8_t IntroTextDone;

inline constexpr int IntroTextAndMovie = 1;
inline constexpr int IntroNewScenario = 3;
inline constexpr int IntroContinued = 4;

// *done is cleared when the introduction has ended; 1 when it started.
int StartNewGameIntro(std::int32_t* done);
void IntroTask(std::uintptr_t argument);

// The prologue text as shown: name markers expanded, lines of at most 48
// bytes broken on character boundaries, CR LF between lines.
std::string PrologueScreenText(std::string_view text);
int PrologueLineCount(std::string_view wrapped);
// The height the scroll allows each prologue line: it runs until the text's
// top is below 448 less this much a line.
inline constexpr int PrologueScrollLineStep = 16;
inline constexpr int PrologueLineBytes = 48;

// The movie of a prologue kind (0 when the kind is out of range).
const char* PrologueMoviePath(int kind);

// The elapsed-time line of a continued scenario ("あれから、２年が過ぎた。"),
// empty below one day or without a calendar.
std::string ElapsedTimeText(std::uint32_t units, std::uint32_t unitsPerDay, std::uint32_t daysPerMonth,
                            std::uint32_t monthsPerYear);

// The save count of the current slot (0 for a scenario never saved).
int CurrentSlotSaveCount();

inline constexpr int IntroButtonCell = 2868;
inline constexpr int IntroButtonHoverCell = 2890;
inline constexpr int IntroButtonEffect = 97;
inline constexpr int IntroTextWaitMs = 9000;
inline constexpr int IntroEndWaitMs = 3500;
inline constexpr int IntroLetterboxCells[3] = {38501, 38502, 38503};
// Where the letterbox pieces stand and how they stack (the ending's
// letterbox stands the same).
inline constexpr int LetterboxPos[3][2] = {{0, 0}, {0, 448}, {0, 704}};
inline constexpr std::uint32_t LetterboxPriority[3] = {5998, 6000, 5998};
inline constexpr int IntroPictureCells[3] = {38496, 38504, 38497};
