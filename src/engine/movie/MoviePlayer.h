#pragma once
// The deluxe edition's second movie player, tried first on the "_m" copy of a
// movie: plays on its own clock; the program grabs its latest picture once a
// frame.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/common/Dib.h"

struct MoviePlayerState;  // decoder state of the platform layer

struct MoviePlayer {
  int frameWidth = 0;
  int frameHeight = 0;
  int frameCount = 0;
  double frameRate = 0.0;      // frames per second
  int state = 1;               // 1 stopped, 2 paused, 3 running
  int loop = 0;
  int stopFrame = -1;
  int pendingSeek = -1;
  int open = 0;
  DibImage frame;              // the grabbed picture
  std::shared_ptr<MoviePlayerState> player;
  // The player's clock: the position (in frames) at baseTime, moving at
  // frameRate x rate while running.
  double rate = 1.0;
  double basePosition = 0.0;
  std::uint32_t baseTime = 0;
};

// Opens the movie, shows its first picture and leaves the player stopped at
// frame 0. Returns 1, or 0 (everything released) when the file cannot be
// played: no video, no frame time, no frames.
int OpenMoviePlayer(MoviePlayer& player, const char* path);
// Runs up to `stopFrame` (-1: the end) from the current position.
void PlayMovie(MoviePlayer& player, int loop, int stopFrame);
void PauseMovie(MoviePlayer& player);
void StopMovie(MoviePlayer& player);
void SeekMovie(MoviePlayer& player, int frame);
// The current position in frames (at most the stop position).
int MovieFrame(const MoviePlayer& player);
int MovieLength(const MoviePlayer& player);
// Playback rate in percent of the movie's own; 0 or less stops the player.
void SetMovieRate(MoviePlayer& player, int percent);
// At the stop position: a looping run starts again from frame 0, another
// stops.
void ServeMovieEvents(MoviePlayer& player);
// Applies a pending seek, then decodes the picture at the current position.
void GrabMovieFrame(MoviePlayer& player);
void CloseMoviePlayer(MoviePlayer& player);

// Where the second player looks for a movie: the stored path's folder with
// its separator cut and "_m" added, then the same name
// (".\\GRAPHIC\\MOVE\\pro_0.avi" -> ".\\GRAPHIC\\MOVE_m\\pro_0.avi").
std::string MovieCopyPath(const char* path);
