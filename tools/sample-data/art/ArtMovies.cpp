#include "art/ArtMovies.h"

#include <algorithm>
#include <cmath>

namespace art {

std::unique_ptr<MoviePictures> MoviePictures::Open(const SampleTarget& target, std::string& error) {
  if (target.artFolder.empty()) return nullptr;
  std::unique_ptr<MoviePictures> m(new MoviePictures(target.artFolder));
  if (!m->sheets_.Complete()) return nullptr;
  if (!ReadPicks(target.sourceDir + "/cells/ArtPicks.txt", m->picks_, error)) return nullptr;
  for (const auto& [name, list] : m->picks_.picks)
    if (name.rfind("splash.", 0) == 0)
      for (const Pick& p : list) m->splashes_.push_back(p);
  if (m->splashes_.empty()) return nullptr;
  return m;
}

void MoviePictures::Paint(int movie, int frame, int frames, int width, int height, std::uint8_t* bgr, int stride) {
  const Pick& pick = splashes_[static_cast<std::size_t>(movie) % splashes_.size()];
  const Image* sheet = sheets_.Get(pick.sheet);
  const Rect src = pick.rect;
  // The window that pans: the picture's height (or its width for a tall
  // picture) in the movie's shape, from one side of the crop to the other.
  const double aspect = static_cast<double>(width) / height;
  int wh = src.h, ww = static_cast<int>(wh * aspect);
  if (ww > src.w) ww = src.w, wh = static_cast<int>(ww / aspect);
  const double t = frames > 1 ? static_cast<double>(frame) / (frames - 1) : 0;
  const bool leftward = movie % 2 == 1;
  const int x = src.x + static_cast<int>((src.w - ww) * (leftward ? 1 - t : t));
  const int y = src.y + static_cast<int>((src.h - wh) * 0.5 * (1 - std::cos(t * 3.14159265)));
  Image picture(width, height, Opaque(0, 0, 0));
  if (sheet != nullptr) picture.Draw(*sheet, {x, y, ww, wh}, {0, 0, width, height});
  // Fade in over the first fifth, out over the last.
  const double fade = std::clamp(std::min(t, 1 - t) * 5, 0.0, 1.0);
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) {
      const Rgba c = picture.At(col, row);
      std::uint8_t* p = bgr + static_cast<std::size_t>(row) * stride + col * 3;
      p[0] = static_cast<std::uint8_t>(c.b * fade), p[1] = static_cast<std::uint8_t>(c.g * fade);
      p[2] = static_cast<std::uint8_t>(c.r * fade);
    }
}

}  // namespace art
