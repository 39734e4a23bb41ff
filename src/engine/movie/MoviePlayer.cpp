/*
 * Plays a movie against the millisecond clock: the position is not stepped but worked out when
 * asked, from basePosition, baseTime and the two rates. Playing, pausing, stopping and changing
 * speed first fix the position reached and then alter the state. ServeMovieEvents ends or restarts
 * a run that has reached its stop position; GrabMovieFrame applies a waiting seek and decodes the
 * picture.
 */
#include "engine/movie/MoviePlayer.h"

#include <cmath>
#include <cstring>

#include "engine/common/FrameClock.h"
#include "platform/VideoDecoder.h"

struct MoviePlayerState {
  std::unique_ptr<plat::VideoDecoder> decoder;
  int grabbed = -1;  // the frame now in player.frame
};

namespace {

// Where a run ends: the stop frame when set, else the end of the movie.
double StopPosition(const MoviePlayer& p) {
  // Stop frame 0 counts as set; one at or past the frame count means the end.
  return (p.stopFrame >= 0 && p.stopFrame < p.frameCount) ? p.stopFrame : p.frameCount;
}

double Position(const MoviePlayer& p) {
  double position = p.basePosition;
  if (p.state == 3) {
    const std::uint32_t elapsed = MilliClock() - p.baseTime;
    // 500 ms at 30 frames per second and rate 2 add 30 frames.
    position += elapsed * p.frameRate * p.rate / 1000.0;
    if (position > StopPosition(p)) position = StopPosition(p);
  }
  return position;
}

// Freezes the clock at the current position.
void Rebase(MoviePlayer& p) {
  // The position must be read before baseTime moves, because it depends on it.
  p.basePosition = Position(p);
  p.baseTime = MilliClock();
}

void Grab(MoviePlayer& p, int frame) {
  if (!p.player || p.frameCount <= 0) return;
  // A run played to the end stands at frameCount, so position 30 of 30 shows frame 29.
  if (frame >= p.frameCount) frame = p.frameCount - 1;
  if (frame < 0) frame = 0;
  MoviePlayerState& s = *p.player;
  if (s.grabbed == frame && !p.frame.Empty()) return;
  if (p.frame.width != p.frameWidth || p.frame.height != p.frameHeight) p.frame.Resize(p.frameWidth, p.frameHeight);
  s.grabbed = s.decoder->DecodeFrame(frame, p.frame.bits.data(), p.frame.stride) ? frame : -1;
}

}  // namespace

int OpenMoviePlayer(MoviePlayer& player, const char* path) {
  CloseMoviePlayer(player);
  auto decoder = plat::VideoDecoder::Open(path);
  if (!decoder) return 0;
  const plat::VideoInfo& info = decoder->Info();
  // The frame time is 10,000,000 / rate in 100 ns units; without one the
  // movie has no frame rate and no length here.
  if (info.rate == 0 || info.scale == 0 || info.frameCount <= 0) return 0;
  player.frameWidth = info.width;
  player.frameHeight = info.height;
  player.frameRate = static_cast<double>(info.rate) / info.scale;
  player.frameCount = info.frameCount;
  player.player = std::make_shared<MoviePlayerState>();
  player.player->decoder = std::move(decoder);
  Grab(player, 0);
  // Grab returns nothing, so a grabbed frame other than 0 is the sign that decoding failed.
  if (player.player->grabbed != 0) {
    CloseMoviePlayer(player);
    return 0;
  }
  player.state = 1;
  player.basePosition = 0.0;
  player.baseTime = MilliClock();
  // The first GrabMovieFrame therefore restarts the clock at frame 0, also for a run begun before
  // it.
  player.pendingSeek = 0;
  player.open = 1;
  return 1;
}

void PlayMovie(MoviePlayer& player, int loop, int stopFrame) {
  if (!player.open) return;
  // Rebase must see the old state: if set to running first, the player would also count its paused
  // time.
  Rebase(player);
  player.loop = loop;
  // A negative value keeps the earlier stop frame, which is -1 after opening.
  if (stopFrame >= 0) player.stopFrame = stopFrame;
  player.state = 3;
}

void PauseMovie(MoviePlayer& player) {
  if (!player.open) return;
  Rebase(player);
  player.state = 2;
}

void StopMovie(MoviePlayer& player) {
  if (!player.open) return;
  if (player.state == 3 || player.state == 2) {
    Rebase(player);
    player.state = 1;
  }
}

void SeekMovie(MoviePlayer& player, int frame) { player.pendingSeek = frame; }

int MovieFrame(const MoviePlayer& player) {
  if (!player.open) return 0;
  return static_cast<int>(std::floor(Position(player)));
}

int MovieLength(const MoviePlayer& player) { return player.frameCount; }

void SetMovieRate(MoviePlayer& player, int percent) {
  if (!player.open) return;
  if (percent <= 0) {
    // A rate of 0 never reaches the stop position: the movie ends here.
    StopMovie(player);
    return;
  }
  // Time already run counts at the old rate.
  Rebase(player);
  player.rate = percent / 100.0;
}

void ServeMovieEvents(MoviePlayer& player) {
  if (!player.open || player.state != 3) return;
  if (Position(player) < StopPosition(player)) return;
  if (player.loop) {
    player.basePosition = 0.0;
    player.baseTime = MilliClock();
  } else {
    StopMovie(player);
  }
}

void GrabMovieFrame(MoviePlayer& player) {
  if (!player.open) return;
  if (player.pendingSeek >= 0) {
    int frame = player.pendingSeek;
    if (frame >= player.frameCount) frame = player.frameCount - 1;
    player.basePosition = frame;
    player.baseTime = MilliClock();
    player.pendingSeek = -1;
    // A seek on a stopped player leaves it paused at the new frame.
    if (player.state != 3) player.state = 2;
  }
  Grab(player, MovieFrame(player));
}

void CloseMoviePlayer(MoviePlayer& player) { player = MoviePlayer{}; }

std::string MovieCopyPath(const char* path) {
  if (path == nullptr) return {};
  const std::string p = path;
  const std::size_t slash = p.find_last_of("\\/");
  // A bare file name has no folder to rename, so the result is empty.
  if (slash == std::string::npos) return {};
  // The folder part ends with its separator, written twice in stored paths;
  // a path written with single separators gets the same copy.
  std::string folder = p.substr(0, slash + 1);
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return folder + "_m\\" + p.substr(slash + 1);
}
