#pragma once
// The deluxe edition's second movie player, tried first on the "_m" copy of a
// movie: plays on its own clock; the program grabs its latest picture once a
// frame.

#include <cstdint>
#include <memory>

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
};

int OpenMoviePlayer(MoviePlayer& player, const char* path);
void PlayMovie(MoviePlayer& player, int loop, int stopFrame);
void PauseMovie(MoviePlayer& player);
void StopMovie(MoviePlayer& player);
void SeekMovie(MoviePlayer& player, int frame);
int MovieFrame(const MoviePlayer& player);
int MovieLength(const MoviePlayer& player);
void SetMovieRate(MoviePlayer& player, int percent);
void ServeMovieEvents(MoviePlayer& player);
void GrabMovieFrame(MoviePlayer& player);
void CloseMoviePlayer(MoviePlayer& player);
