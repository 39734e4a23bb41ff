/*
 * Turns elapsed milliseconds into whole movie frames and keeps the unspent time in the clock, so
 * that short render intervals still add up to a frame.
 */
#include "engine/movie/AviMovieStep.h"

#include "edition/Edition.h"

void StepAviMovie(AviMovieClock& clock, std::uint32_t now, int rate, double movieFrameRate, int frameCount) {
  if (!clock.playing) {
    // Forgetting the last step keeps paused time out of the next elapsed value.
    clock.lastStep = -1;
    clock.carried = 0;
    return;
  }
  const double framesPerSecond = MovieRateIsPercent ? movieFrameRate * rate / 100.0 : rate;
  const int limit = clock.endTrim != -1 ? frameCount - clock.endTrim : frameCount;
  if (!(framesPerSecond > 0.0) || limit <= 0) {
    clock.currentFrame = 0;
    clock.ended = 1;
    return;
  }
  int frames = 1;
  if (clock.lastStep >= 0) {
    // Unsigned subtraction stays right when the millisecond clock wraps past zero.
    const int elapsed = static_cast<int>(now - static_cast<std::uint32_t>(clock.lastStep)) + clock.carried;
    if constexpr (MovieRateIsPercent) {
      frames = static_cast<int>(elapsed * framesPerSecond / 1000.0);
      clock.carried = static_cast<int>(elapsed - frames * 1000.0 / framesPerSecond);
    } else {
      // At rate 15, 100 ms gives 1 frame and carries 100 - 66 = 34 ms.
      frames = static_cast<int>(static_cast<std::int64_t>(rate) * elapsed / 1000);
      clock.carried = elapsed - frames * 1000 / rate;
    }
  }
  clock.lastStep = now;
  if (clock.currentFrame + frames < limit) {
    clock.currentFrame += frames;
  } else {
    clock.currentFrame = limit - 1;
    if (clock.loop) {
      clock.currentFrame = 0;
    } else {
      clock.ended = 1;
    }
  }
}
