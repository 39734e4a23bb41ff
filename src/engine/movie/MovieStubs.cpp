// Placeholders until the movie decoders land: no movie ever opens.
#include "engine/movie/AviReader.h"
#include "engine/movie/MoviePlayer.h"

// Clearing the reader leaves a frame count of 0, as a failed open does in AviReader.cpp, which
// defines the same functions and so cannot be linked beside this one.
int OpenAviFile(AviReader& reader, const char*) {
  reader = AviReader{};
  return 0;
}
int GetAviFrame(AviReader&, int) { return 0; }
void CloseAvi(AviReader& reader) { reader = AviReader{}; }

int OpenMoviePlayer(MoviePlayer& player, const char*) {
  player = MoviePlayer{};
  return 0;
}
void PlayMovie(MoviePlayer&, int, int) {}
void PauseMovie(MoviePlayer&) {}
void StopMovie(MoviePlayer&) {}
void SeekMovie(MoviePlayer&, int) {}
int MovieFrame(const MoviePlayer&) { return 0; }
// Reads 0 after an open, which clears the player.
int MovieLength(const MoviePlayer& player) { return player.frameCount; }
void SetMovieRate(MoviePlayer&, int) {}
void ServeMovieEvents(MoviePlayer&) {}
void GrabMovieFrame(MoviePlayer&) {}
void CloseMoviePlayer(MoviePlayer& player) { player = MoviePlayer{}; }
