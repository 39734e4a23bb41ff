#pragma once
// The character epilogues of the ending (its third state): a page for every
// character who took part in the story. A movie of the character slides in
// from one side, then its name, kind and age, then one sentence about what
// became of it, typed out after the movie has ended.

#include <cstdint>

#include "shell/ending/EpilogueRules.h"

extern std::int16_t EpilogueEntry;    // the entry being shown
extern std::int8_t EpilogueStep;      // see the Epilogue* steps
extern std::int8_t EpilogueSide;      // 0 or 1: the side the next movie comes from
extern std::uint8_t EpilogueTextDone;

inline constexpr int EpilogueStepNext = 0;      // start the next entry
inline constexpr int EpilogueStepSliding = 1;   // the movie slides in
inline constexpr int EpilogueStepText = 2;      // start the text
inline constexpr int EpilogueStepWaiting = 3;   // the text waits for the movie
inline constexpr int EpilogueStepMovieEnded = 4;
inline constexpr int EpilogueStepDone = -1;

inline constexpr int EpilogueMovieY = 480;
inline constexpr int EpilogueSlideStep = 20;
inline constexpr int EpilogueTypingFrames = 10;
inline constexpr const char* EpilogueMovieFormat = ".\\GRAPHIC\\MOVE\\endc%03d.avi";

// Runs the pages; ends by moving the ending on to the staff roll.
void EpilogueTask(std::uintptr_t argument);
void EpilogueMovieTask(std::uintptr_t argument);
void EpilogueTextTask(std::uintptr_t argument);

// The bytes of `text` shown after `steps` typing steps: a character a step,
// a CR LF after it taken in the same step.
std::size_t EpilogueShownBytes(const std::string& text, int steps);
