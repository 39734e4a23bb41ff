#pragma once
// The rate each movie is played at, for every caller of SetSpriteMovie. The
// deluxe player takes a speed in percent of the movie's own frame rate; the
// standard player takes the frame rate itself, in frames per second.

#include "edition/Edition.h"

enum class MovieId {
  Opening,          // "orv4_op.avi"
  MakersLogo,       // "Fwlogo.avi" (no scene plays it)
  Prologue,         // "pro_0.avi", "pro_1.avi", "pro_2.avi"
  Epilogue,         // "epi_0c.avi" and the other pictures of the ending
  CharacterEnding,  // the per-character ending movies
  BookEntry,        // the character encyclopedia's movies
};

struct MovieRateRow {
  MovieId movie;
  int framesPerSecond;  // standard edition
};

inline constexpr MovieRateRow StandardMovieRates[] = {
    {MovieId::Opening, 15},  {MovieId::MakersLogo, 24},      {MovieId::Prologue, 10},
    {MovieId::Epilogue, 10}, {MovieId::CharacterEnding, 10}, {MovieId::BookEntry, 10},
};

// The deluxe callers play every movie at its own speed.
inline constexpr int DeluxeMovieSpeedPercent = 100;

// The first argument of SetSpriteMovie for the movie.
constexpr int MovieRate(MovieId movie) {
  if constexpr (MovieRateIsPercent) return DeluxeMovieSpeedPercent;
  for (const MovieRateRow& row : StandardMovieRates)
    if (row.movie == movie) return row.framesPerSecond;
  return 0;
}

static_assert(MovieRateIsPercent || MovieRate(MovieId::Opening) == 15);
static_assert(MovieRateIsPercent || MovieRate(MovieId::Prologue) == 10);
