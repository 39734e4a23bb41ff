// The movie part of sprite nodes: opened at the next render, then stepped by
// the clock and drawn onto its own surface at every render.
#include <algorithm>
#include <string>

#include "edition/Edition.h"
#include "engine/common/FrameClock.h"
#include "engine/display/Screen.h"

namespace {

// The deluxe edition's second copy of a movie lies in a sibling folder: the
// folder part loses its trailing separators and gains "_m".
std::string SiblingCopyPath(const std::string& path) {
  const std::size_t slash = path.find_last_of('\\');
  if (slash == std::string::npos) return {};
  std::string folder = path.substr(0, slash + 1);
  const std::string file = path.substr(slash + 1);
  while (!folder.empty() && folder.back() == '\\') folder.pop_back();
  if (folder.empty()) return {};
  return folder + "_m\\" + file;
}

void OpenMovieNode(SpriteNode& node) {
  MoviePart& m = node.movie;
  if (!m.node) m.node = std::make_unique<MovieNode>();
  MovieNode& mn = *m.node;
  if (mn.opened) return;
  int width = 0;
  int height = 0;
  if constexpr (HasDirectShow) {
    const std::string copy = SiblingCopyPath(m.path);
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
  double perSecond;
  if constexpr (MovieRateIsPercent) {
    const double rate = mn.reader.scale ? static_cast<double>(mn.reader.rate) / mn.reader.scale : 0.0;
    perSecond = rate * m.speed / 100.0;
  } else {
    perSecond = m.speed;
  }
  StepMovieClock(m, mn.reader.frameCount, perSecond, MilliClock());
  if (GetAviFrame(mn.reader, m.current)) DrawDibToSurface(mn.surface, mn.reader.frame);
}

void StepPlayer(MoviePart& m, MovieNode& mn) {
  MoviePlayer& p = mn.player;
  if (m.playing) {
    const int stop = MovieLength(p) - static_cast<int>(p.frameRate * 0.5 - 1.0) * m.trim;
    if ((p.state == 1 || p.state == 2) && MovieFrame(p) < stop) {
      SetMovieRate(p, m.speed);
      PlayMovie(p, m.loop, stop);
    }
    m.current = MovieFrame(p);
    if (m.trim != -1 && m.current >= m.trim && m.current >= stop) {
      PauseMovie(p);
      if (m.loop) {
        SeekMovie(p, 0);
        PlayMovie(p, m.loop, stop);
      } else {
        m.ended = 1;
      }
    }
    if (p.state == 3) ServeMovieEvents(p);
    if (p.state == 1) m.ended = 1;
  }
  GrabMovieFrame(p);
  if (!p.frame.Empty()) DrawDibToSurface(mn.surface, p.frame);
}

int BlitMovie(Screen& screen, SpriteNode& node) {
  MoviePart& m = node.movie;
  Surface& s = m.node->surface;
  if (m.width != 0 && m.height != 0)
    return BlitToWork(screen, s, Rect{m.x, m.y, m.x + m.width, m.y + m.height}, Rect{0, 0, s.width, s.height}, 0, 0);
  return FastBlitClipped(screen, s, m.x, m.y, nullptr, 0);
}

}  // namespace

void StepMovieClock(MoviePart& m, int frameCount, double perSecond, std::uint32_t now) {
  if (!m.playing) {
    m.lastStep = -1;
    m.carried = 0;
    return;
  }
  const int limit = m.trim != -1 ? frameCount - m.trim : frameCount;
  if (perSecond <= 0.0 || limit <= 0) {
    // Without a rate or without frames the movie cannot run: it ends.
    m.current = 0;
    m.ended = 1;
    m.lastStep = now;
    m.carried = 0;
    return;
  }
  int frames = 1;
  if (m.lastStep >= 0) {
    const std::uint32_t elapsed = now - static_cast<std::uint32_t>(m.lastStep) + static_cast<std::uint32_t>(m.carried);
    frames = static_cast<int>(static_cast<double>(elapsed) * perSecond / 1000.0);
    m.carried = static_cast<int>(static_cast<double>(elapsed) - frames * 1000.0 / perSecond);
  }
  m.lastStep = now;
  if (m.current + frames < limit) {
    m.current += frames;
  } else {
    m.current = limit - 1;
    if (m.loop) m.current = 0;
    else m.ended = 1;
  }
}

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
  m.playing = playing;
  m.ended = playing ? 0 : 1;
  m.loop = loop;
  m.trim = trim;
  m.lastStep = -1;
  m.carried = 0;
  m.current = 0;
  screen.pendingMovie.push_back(&node);
  m.queued = 1;
}

void CloseNodeMovie(Screen& screen, SpriteNode& node) {
  MoviePart& m = node.movie;
  if (m.queued) std::erase(screen.pendingMovie, &node);
  if (m.node) {
    if (m.node->player.open) CloseMoviePlayer(m.node->player);
    CloseAvi(m.node->reader);
  }
  const int x = m.x;
  const int y = m.y;
  m = MoviePart{};
  m.x = x;
  m.y = y;
}

void SeekNodeMovie(SpriteNode& node, int frame) {
  MoviePart& m = node.movie;
  if (!m.on) return;
  if (m.node && PlayerOpen(*m.node)) {
    m.current = frame;
    SeekMovie(m.node->player, frame);
    return;
  }
  const int length = m.node ? m.node->reader.frameCount : 0;
  m.current = std::clamp(frame, 0, std::max(length - 1, 0));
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
  node.movie.loop = loop;
  node.movie.playing = 1;
  node.movie.ended = 0;
}

void SetNodeMovieTrim(SpriteNode& node, int frames) { node.movie.trim = frames; }

int IsNodeMovieEnded(const SpriteNode& node) { return node.movie.ended; }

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

int DrawMovieNode(Screen& screen, SpriteNode& node) {
  MoviePart& m = node.movie;
  if (!m.on || !m.node) return 1;
  MovieNode& mn = *m.node;
  if (!mn.opened) {
    // A movie that opened with neither reader behaves as one of 0 frames.
    if (m.playing && !m.loop) m.ended = 1;
    return 1;
  }
  if (PlayerOpen(mn)) StepPlayer(m, mn);
  else StepAvi(m, mn);
  if (BlitMovie(screen, node)) return 1;
  if constexpr (HasSurfaceRecovery) {
    if (IsSurfaceLost(mn.surface) && RestoreSurface(mn.surface)) {
      const DibImage& frame = PlayerOpen(mn) ? mn.player.frame : mn.reader.frame;
      if (!frame.Empty()) DrawDibToSurface(mn.surface, frame);
      return BlitMovie(screen, node);
    }
  }
  return 0;
}
