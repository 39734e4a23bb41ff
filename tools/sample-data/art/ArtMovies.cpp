/*
 * Renders single movie pictures into a caller's buffer of B, G, R rows. Open loads the picks and
 * the beings and gives an object only when there is at least one splash to show. Both painters
 * then compose on an opaque black Image and convert it at the end. Movement and light are worked
 * out from the frame number and the frame count, with no running state kept between pictures.
 */
#include "art/ArtMovies.h"

#include <algorithm>
#include <cmath>

#include "art/ArtPainters.h"
#include "art/NameFits.h"
#include "cells/CellManifest.h"

namespace art {

// Error must be empty on entry, because its text is what tells a broken set of beings from an
// absent one further down.
std::unique_ptr<MoviePictures> MoviePictures::Open(const SampleTarget& target, std::string& error) {
  if (target.artFolder.empty()) return nullptr;
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<MoviePictures> m(new MoviePictures(target.artFolder));
  if (!m->sheets_.Complete()) return nullptr;
  if (!ReadPicks(target.sourceDir + "/cells/ArtPicks.txt", m->picks_, error)) return nullptr;
  for (const auto& [name, list] : m->picks_.picks)
    if (name.rfind("splash.", 0) == 0)
      for (const Pick& p : list) m->splashes_.push_back(p);
  // Paint takes the movie number modulo this list's size, so an empty list must not get past here.
  if (m->splashes_.empty()) return nullptr;
  CellManifest manifest;
  if (!ReadCellManifest(target.sourceDir + "/cells/CellManifest.txt", manifest, error)) return nullptr;
  m->beings_ = ArtSet::Open(target, manifest, error);
  // Missing beings without an error are accepted; PaintCharacter then shows only the coloured
  // ground.
  if (m->beings_ == nullptr && !error.empty()) return nullptr;
  return m;
}

namespace {

// Colours are scaled by alpha, as if laid over black. stride is the distance in bytes between rows
// and must be at least three times the width; padding bytes are left alone.
void Store(const Image& picture, std::uint8_t* bgr, int stride) {
  for (int row = 0; row < picture.Height(); ++row)
    for (int col = 0; col < picture.Width(); ++col) {
      const Rgba c = picture.At(col, row);
      std::uint8_t* p = bgr + static_cast<std::size_t>(row) * stride + col * 3;
      p[0] = static_cast<std::uint8_t>(c.b * c.a / 255), p[1] = static_cast<std::uint8_t>(c.g * c.a / 255);
      p[2] = static_cast<std::uint8_t>(c.r * c.a / 255);
    }
}

}  // namespace

void MoviePictures::PaintCharacter(int kind, int frame, int frames, int width, int height, std::uint8_t* bgr,
                                   int stride) {
  Image picture(width, height, Opaque(0, 0, 0));
  // Each lookup may come up empty, and a null sprite skips the figure below. An unknown being also
  // gets the blue ground.
  const SamplePictureBeing* being = beings_ != nullptr ? beings_->BeingOf(kind) : nullptr;
  const std::string list = beings_ != nullptr ? SpriteListOf(beings_->Table(), being) : "";
  const Image* sprite = list.empty() ? nullptr : beings_->Picture(list, kind);
  const bool monster = being != nullptr && !IsPeoplePreset(being->preset);
  // The portraits' grounds in one deep colour (a movie of flat ground stays
  // small): blue for people, a warm red for monsters.
  picture.Fill(monster ? Opaque(60, 24, 20) : Opaque(26, 34, 70));
  const bool last = frame == frames - 1;
  // Lit up over the first pictures and risen a little into place.
  const int rise = std::max(1, frames / 3);
  // With 30 frames the rise takes 10, so frame 5 has t 0.5: brightness 172 and the figure 3 pixels
  // below its place. The last picture is forced to 1, which matters when a movie is too short to
  // finish rising.
  const double t = last ? 1.0 : std::min(1.0, static_cast<double>(frame) / rise);
  if (sprite != nullptr) {
    const double scale = FitScale(*sprite, width - 16, height - 24, 6);
    // The shadow goes first so that the figure's feet cover it.
    picture.FillEllipse(width / 2.0, height - 14.0, width * 0.24, 6, WithAlpha(Opaque(0, 0, 0), 110));
    Look look;
    const int lit = static_cast<int>(90 + 165 * t);
    look.multiply = Opaque(lit, lit, lit);
    StandAt(picture, *sprite, width / 2.0, height - 12.0 + 6 * (1 - t), scale, look);
  }
  if (last) {
    // Grey under a veil, in a dark frame.
    for (int row = 0; row < height; ++row)
      for (int col = 0; col < width; ++col) {
        const Rgba c = picture.At(col, row);
        // Brightness weighted 3:6:1, then cut to three fifths: white becomes 153, which leaves
        // room for the 8 added to blue.
        const int grey = (c.r * 3 + c.g * 6 + c.b) / 10 * 3 / 5;
        picture.Set(col, row, Opaque(grey, grey, grey + 8));
      }
    // Drawn after the greying, so the frame keeps its own colour.
    picture.Frame({0, 0, width, height}, 3, Opaque(20, 20, 24));
  }
  Store(picture, bgr, stride);
}

void MoviePictures::Paint(int movie, int frame, int frames, int width, int height, std::uint8_t* bgr, int stride) {
  // Movie numbers past the end of the list start again from the first splash.
  const Pick& pick = splashes_[static_cast<std::size_t>(movie) % splashes_.size()];
  const Image* sheet = sheets_.Get(pick.sheet);
  const Rect src = pick.rect;
  // The window that pans: the picture's height (or its width for a tall
  // picture) in the movie's shape, from one side of the crop to the other.
  const double aspect = static_cast<double>(width) / height;
  // For a 320 x 160 movie, a 1000 x 400 crop gives an 800 x 400 window with 200 pixels to travel
  // sideways. A 400 x 1000 crop is too narrow, so the window becomes 400 x 200 and travels 800
  // pixels down.
  int wh = src.h, ww = static_cast<int>(wh * aspect);
  if (ww > src.w) ww = src.w, wh = static_cast<int>(ww / aspect);
  const double t = frames > 1 ? static_cast<double>(frame) / (frames - 1) : 0;
  // Odd movies pan from right to left, even ones from left to right.
  const bool leftward = movie % 2 == 1;
  const int x = src.x + static_cast<int>((src.w - ww) * (leftward ? 1 - t : t));
  // The cosine eases the vertical travel in and out, half of it done at t 0.5, while the sideways
  // travel is even.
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
