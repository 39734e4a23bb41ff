#pragma once
// Which frame a movie read by the AVI reader shows: the program's own clock
// for it, stepped once a render from the millisecond clock.

#include <cstdint>

struct AviMovieClock {
  std::int64_t lastStep = -1;  // clock time of the last step, -1 none
  int carried = 0;             // milliseconds not yet turned into frames
  int currentFrame = 0;
  int playing = 0;
  int ended = 0;
  int loop = 0;
  int endTrim = -1;            // frames left out at the end, -1 none
};

// One step at clock time `now`. `rate` is what the caller gave the sprite:
// the deluxe edition's speed in percent of the movie's own frame rate
// (`movieFrameRate`, the AVI rate / scale), the standard edition's frames per
// second. The first step moves one frame; later steps move by the elapsed
// time, carrying the remainder. At the end (the frame count less the trim)
// a looping movie goes back to frame 0, another stays on its last frame and
// ends. A movie without frames, or without a frame rate, ends at once
// instead of dividing by zero.
void StepAviMovie(AviMovieClock& clock, std::uint32_t now, int rate, double movieFrameRate, int frameCount);
