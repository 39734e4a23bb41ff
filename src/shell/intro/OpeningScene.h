#pragma once
// Scene 500: the opening movie with its music, then the main menu.

#include <cstdint>

extern std::int16_t OpeningState;         // 2 while the movie plays, negative to end
extern std::int16_t OpeningStartedState;

inline constexpr int OpeningStatePlaying = 2;
inline constexpr int OpeningMusic = 0;
inline constexpr int OpeningMovieX = 192;
inline constexpr int OpeningMovieY = 144;
inline constexpr int OpeningMovieWidth = 640;
inline constexpr int OpeningMovieHeight = 480;
inline constexpr const char* OpeningMoviePath = ".\\GRAPHIC\\MOVE\\orv4_op.avi";

// *running is cleared when the opening has ended (the dispatcher's word).
void StartOpeningScene(std::int32_t* running);
void OpeningTask(std::uintptr_t argument);
void OpeningMovieTask(std::uintptr_t argument);
