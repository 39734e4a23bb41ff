// The movie part of sprite nodes: opened at the next render, then stepped by
// the clock and drawn onto its own surface at every render.
#include <algorithm>
#include <string>

#include "edition/Edition.h"
#include "engine/common/FrameClock.h"
#include "engine/display/Screen.h"

namespace {

// Tries the player on a copy of the file first and falls back to the AVI reader while width is
// still 0. The MovieNode stays allocated even when both fail, which lets DrawMovieNode tell a
// failed movie from one not opened yet.
void OpenMovieNode(SpriteNode& node) {
  MoviePart& m = node.movie;
  if (!m.node) m.node = std::make_unique<MovieNode>();
  MovieNode& mn = *m.node;
  if (mn.opened) return;
  int width = 0;
  int height = 0;
  if constexpr (HasDirectShow) {
    const std::string copy = MovieCopyPath(m.path.c_str());
    if (!copy.empty() && OpenMoviePlayer(mn.player, copy.c_str()) && mn.player.open) {
      width = mn.player.frameWidth;
      height = mn.player.frameHeight;
    }
  }
  if (width == 0 && OpenAviFile(mn.reader, m.path.c_str())) {
    width = mn.reader.frameWidth;
    height = mn.reader.frameHeight;
  }
  if (width <= 0 || height <= 0) return;  // draws nothing, behaves as a movie of 0 frames
  if (CreateOffscreenSurface(mn.surface, width, height)) mn.opened = 1;
}

bool PlayerOpen(const MovieNode& mn) {
  if constexpr (HasDirectShow) return mn.player.open != 0;
  return false;
}

void StepAvi(MoviePart& m, MovieNode& mn) {
  StepAviMovie(m.clock, MilliClock(), m.speed, AviFrameRate(mn.reader), mn.reader.frameCount);
  if (GetAviFrame(mn.reader, m.clock.currentFrame)) DrawDibToSurface(mn.surface, mn.reader.frame);
}

void StepPlayer(MoviePart& m, MovieNode& mn) {
  MoviePlayer& p = mn.player;
  if (m.clock.playing) {
    // The trim counts in units of just under half a second: at 30 frames a second one unit is 14
    // frames, so endTrim 2 stops a 300-frame movie at 272. With endTrim -1 the stop lies past the
    // end, at 314.
    const int stop = MovieLength(p) - static_cast<int>(p.frameRate * 0.5 - 1.0) * m.clock.endTrim;
    if ((p.state == 1 || p.state == 2) && MovieFrame(p) < stop) {
      SetMovieRate(p, m.speed);
      PlayMovie(p, m.clock.loop, stop);
    }
    m.clock.currentFrame = MovieFrame(p);
    // An endTrim of -1 turns this early stop off. Otherwise a looping movie starts again from
    // frame 0 and any other is marked ended.
    if (m.clock.endTrim != -1 && m.clock.currentFrame >= m.clock.endTrim && m.clock.currentFrame >= stop) {
      PauseMovie(p);
      if (m.clock.loop) {
        SeekMovie(p, 0);
        PlayMovie(p, m.clock.loop, stop);
      } else {
        m.clock.ended = 1;
      }
    }
    if (p.state == 3) ServeMovieEvents(p);
    if (p.state == 1) m.clock.ended = 1;
  }
  // Done even when the clock is not playing, so a stopped movie still shows its frame. An empty
  // grab leaves the surface with its last picture.
  GrabMovieFrame(p);
  if (!p.frame.Empty()) DrawDibToSurface(mn.surface, p.frame);
}

// A size counts only when both width and height are set: 640 by 480 at (10, 20) fills 10, 20 to
// 650, 500 from the whole surface. Otherwise the movie is drawn at its own size.
int BlitMovie(Screen& screen, SpriteNode& node) {
  MoviePart& m = node.movie;
  Surface& s = m.node->surface;
  if (m.width != 0 && m.height != 0)
    return BlitToWork(screen, s, Rect{m.x, m.y, m.x + m.width, m.y + m.height}, Rect{0, 0, s.width, s.height}, 0, 0);
  return FastBlitClipped(screen, s, m.x, m.y, nullptr, 0);
}

}  // namespace

// Only records the request; the file is opened by BuildPendingParts. A null path leaves the
// present movie as it is. The path must not point into the node's own path string, which the close
// clears before it is copied here.
void SetNodeMovie(Screen& screen, SpriteNode& node, int speed, const char* path, int width, int height, int playing,
                  int loop, int trim) {
  if (path == nullptr) return;
  CloseNodeMovie(screen, node);
  MoviePart& m = node.movie;
  m.on = 1;
  m.speed = speed;
  m.path = path;
  m.width = width;
  m.height = height;
  m.clock.playing = playing;
  // A movie set without playing counts as ended until PlayNodeMovie starts it.
  m.clock.ended = playing ? 0 : 1;
  m.clock.loop = loop;
  m.clock.endTrim = trim;
  m.clock.lastStep = -1;
  m.clock.carried = 0;
  m.clock.currentFrame = 0;
  screen.pendingMovie.push_back(&node);
  m.queued = 1;
}

void CloseNodeMovie(Screen& screen, SpriteNode& node) {
  MoviePart& m = node.movie;
  // The pending list holds bare pointers, so a node left in it would be opened after its movie was
  // closed.
  if (m.queued) std::erase(screen.pendingMovie, &node);
  if (m.node) {
    if (m.node->player.open) CloseMoviePlayer(m.node->player);
    CloseAvi(m.node->reader);
  }
  const int x = m.x;
  const int y = m.y;
  // Resets every field and destroys the MovieNode, hence the closing of player and reader first.
  // Only the position outlives the movie, so it may be set before SetNodeMovie.
  m = MoviePart{};
  m.x = x;
  m.y = y;
}

void SeekNodeMovie(SpriteNode& node, int frame) {
  MoviePart& m = node.movie;
  if (!m.on) return;
  if (m.node && PlayerOpen(*m.node)) {
    m.clock.currentFrame = frame;
    SeekMovie(m.node->player, frame);
    return;
  }
  const int length = m.node ? m.node->reader.frameCount : 0;
  // Clamped to the reader's frames: 150 in a movie of 100 becomes 99. Before the movie is opened
  // the length is 0, so any seek lands on frame 0.
  m.clock.currentFrame = std::clamp(frame, 0, std::max(length - 1, 0));
}

int GetNodeMovieLength(const SpriteNode& node) {
  const MoviePart& m = node.movie;
  if (!m.on || !m.node) return 0;
  if (PlayerOpen(*m.node)) return MovieLength(m.node->player);
  return m.node->reader.frameCount;
}

void SetNodeMoviePos(SpriteNode& node, int x, int y) {
  node.movie.x = x;
  node.movie.y = y;
}

void PlayNodeMovie(SpriteNode& node, int loop) {
  node.movie.clock.loop = loop;
  node.movie.clock.playing = 1;
  node.movie.clock.ended = 0;
}

void SetNodeMovieTrim(SpriteNode& node, int frames) { node.movie.clock.endTrim = frames; }

int IsNodeMovieEnded(const SpriteNode& node) { return node.movie.clock.ended; }

// Each queued flag is cleared as its node is taken and the list emptied after the loop, so flag
// and list agree again. The builders must not queue nodes on the list being walked.
void BuildPendingParts(Screen& screen) {
  for (SpriteNode* node : screen.pendingText) {
    node->text.queued = 0;
    BuildTextSurface(*node);
  }
  screen.pendingText.clear();
  for (SpriteNode* node : screen.pendingPolygon) {
    node->polygon.queued = 0;
    BuildPolygonSurface(*node, 0);
  }
  screen.pendingPolygon.clear();
  for (SpriteNode* node : screen.pendingMovie) {
    node->movie.queued = 0;
    OpenMovieNode(*node);
  }
  screen.pendingMovie.clear();
}

// Answers 1 when there is nothing to draw, since a 0 makes ComposeScene give up the rest of the
// frame.
int DrawMovieNode(Screen& screen, SpriteNode& node) {
  MoviePart& m = node.movie;
  if (!m.on || !m.node) return 1;
  MovieNode& mn = *m.node;
  if (!mn.opened) {
    // A movie that opened with neither reader behaves as one of 0 frames.
    if (m.clock.playing && !m.clock.loop) m.clock.ended = 1;
    return 1;
  }
  if (PlayerOpen(mn)) StepPlayer(m, mn);
  else StepAvi(m, mn);
  if (BlitMovie(screen, node)) return 1;
  if constexpr (HasSurfaceRecovery) {
    // A restored surface has to be filled again, so the last decoded frame is drawn into it
    // without stepping the clock a second time, and the blit is tried once more.
    if (IsSurfaceLost(mn.surface) && RestoreSurface(mn.surface)) {
      const DibImage& frame = PlayerOpen(mn) ? mn.player.frame : mn.reader.frame;
      if (!frame.Empty()) DrawDibToSurface(mn.surface, frame);
      return BlitMovie(screen, node);
    }
  }
  return 0;
}
