#pragma once
// Scene 2000: the party has reached the scenario's final goal. One
// controlling task steps through seven states, each carried out by tasks of
// its own: the ending movie, the scrolling ending text, the character
// epilogues, the peace words and the staff roll with the question whether
// to save the finished scenario, its confirmation, the saving, and the
// closing movie. Then the main menu.

#include <cstdint>
#include <string>

extern std::int16_t EndingState;         // 1-7; negative ends the scene
extern std::int16_t EndingStartedState;  // last state whose tasks were started

inline constexpr int EndingOpeningMovie = 1;
inline constexpr int EndingScrollingText = 2;
inline constexpr int EndingEpilogues = 3;
inline constexpr int EndingSaveQuestion = 4;
inline constexpr int EndingConfirmation = 5;
inline constexpr int EndingSaving = 6;
inline constexpr int EndingClosingMovie = 7;

inline constexpr int EndingLetterboxCells[3] = {38501, 38502, 38503};
inline constexpr int EndingMovieX = 212;
inline constexpr int EndingMovieY = 112;
inline constexpr const char* EndingOpeningMoviePath = ".\\GRAPHIC\\MOVE\\epi_0a.avi";
inline constexpr const char* EndingClosingMoviePath = ".\\GRAPHIC\\MOVE\\epi_0c.avi";

inline constexpr int EndingMusicText = 20;       // states 1 and 2
inline constexpr int EndingMusicEpilogues = 18;  // state 3
inline constexpr int EndingMusicRoll = 19;       // states 4-6
inline constexpr int EndingMusicClosing = 21;    // state 7
inline constexpr int EndingChoiceEffect = 97;

inline constexpr int EndingTextX = 320;
inline constexpr int EndingRollStartY = 704;
inline constexpr int EndingRollBandBottom = 448;
inline constexpr int EndingLineHeight = 16;
inline constexpr int EndingWaitMs = 2500;
inline constexpr int EndingBlinkFrames = 12;

inline constexpr const char* EndingPeaceWords = "そして、平和がおとずれた。";
inline constexpr const char* EndingSaveQuestionText = "このシナリオをセーブしますか？";
inline constexpr const char* EndingConfirmLine1 = "このシナリオはプレイできなくなります。";
inline constexpr const char* EndingConfirmLine2 = "よろしいですか？";
inline constexpr const char* EndingSavingText = "しばらくお持ちください。";

// *running is cleared when the scene has ended (the dispatcher's word).
void StartEndingScene(std::int32_t* running);
void EndingTask(std::uintptr_t argument);

// Music volume 100, then 99 down to 50, a step every 3 frames. A later
// RestoreMusicVolume (or the end of the scene) stops a fade in progress.
void FadeMusicToHalf(std::uintptr_t argument);
void RestoreMusicVolume(std::uintptr_t argument);

// The ending text as it scrolls: name markers expanded, wrapped at 48 bytes
// on characters.
std::string EndingScreenText();

// Saves the finished scenario in the current slot. Only when the slot's
// files were all written are its cleared byte, the system file and the clear
// flag of its difficulty set; 1 when everything was written.
int SaveClearedScenario();
