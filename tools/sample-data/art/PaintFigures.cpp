// Characters and monsters: the walking figures (39 poses a set), their
// shadows, the portraits, the kind pictures and the facility keepers. A
// picture kind's sprite comes from the being that carries it (NameFits.h): a
// monster from the list its name fits, a person from its kind of being; the
// kind's number picks within a list, so that one kind looks the same in all
// its pictures.

#include <algorithm>
#include <cmath>

#include "art/ArtPainters.h"
#include "art/NameFits.h"
#include "cells/PictureKinds.h"

namespace art {

namespace {

struct SpriteChoice {
  const Image* image = nullptr;
  bool monster = false;
};

SpriteChoice SpriteOf(ArtSet& a, int kind, int fallbackIndex) {
  SpriteChoice c;
  const SamplePictureBeing* b = kind >= 0 ? a.BeingOf(kind) : nullptr;
  const std::string list = SpriteListOf(a.Table(), b);
  c.image = a.Picture(list, kind >= 0 ? kind : fallbackIndex);
  c.monster = b != nullptr && !IsPeoplePreset(b->preset);
  return c;
}

// The ground point of a figure cell by its size (48, 80 or 128 pixels). The
// cell stands 14, 44 or 88 pixels above a map cell, so the feet come 32
// pixels down that cell, in its lower third; on the battle grid they come 8
// pixels below a cell's centre, on the cell's near half.
Point GroundOf(int size) {
  if (size <= 48) return {24, 46};
  if (size <= 80) return {40, 76};
  return {64, 120};
}

// The scale at which the sprite stands in a figure cell of the size: a tile
// and a half in the middle cells, so that a figure rises about a third of a
// map cell over the cell it stands on; the small cells keep the tile's size,
// the largest cells show beings at three tiles. A person keeps a person's
// height in the largest cells too. Never more than the cell holds.
double FigureScale(const Image& sprite, int size, bool person) {
  const double most = size <= 48 ? 1.0 : size <= 80 || person ? 1.5 : 3.0;
  const Point g = GroundOf(size);
  return std::min(most, FitScale(sprite, size - 2, static_cast<int>(g.y) - 1, 3.0));
}

// The sprite turned a quarter (lying on its side).
Image Turned(const Image& sprite) {
  Image out(sprite.Height(), sprite.Width());
  for (int y = 0; y < sprite.Height(); ++y)
    for (int x = 0; x < sprite.Width(); ++x) out.Set(sprite.Height() - 1 - y, x, sprite.At(x, y));
  return out;
}

// A portrait of the sprite, large: a person's head and shoulders at the
// bottom of the picture, a monster's whole body in its middle.
void Bust(Image& out, const Image& sprite, bool wholeBody) {
  const int w = out.Width(), h = out.Height();
  const Rect b = sprite.Bounds({0, 0, sprite.Width(), sprite.Height()});
  if (b.w == 0) return;
  const Rect part = wholeBody ? b : Rect{b.x, b.y, b.w, std::max(8, b.h * 2 / 3)};
  double scale = std::min((w - 8.0) / part.w, (h - 10.0) / part.h);
  if (scale >= 2) scale = std::floor(scale);
  const int dw = static_cast<int>(part.w * scale), dh = static_cast<int>(part.h * scale);
  out.Draw(sprite, part, {(w - dw) / 2, wholeBody ? (h - dh) / 2 + 2 : h - 4 - dh, dw, dh});
}

}  // namespace

Source PaintFigure(ArtSet& a, const CellJob& job, Image& out) {
  const int setFirst = job.deluxe - (job.deluxe - FigureFirstCell) % FigureSetCells;
  const int pose = job.deluxe - setFirst;
  const SpriteChoice choice = SpriteOf(a, a.KindOfCell(setFirst), (setFirst - FigureFirstCell) / FigureSetCells);
  if (choice.image == nullptr) return Source::Missing;
  const Image& sprite = *choice.image;
  const int size = out.Width();
  const Point g = GroundOf(size);
  const double scale = FigureScale(sprite, size, !choice.monster);
  const double unit = std::max(1.0, std::floor(scale));
  // Directions 0 west, 1 north, 2 east, 3 south; the sprites face west.
  static constexpr int kDx[4] = {-1, 0, 1, 0}, kDy[4] = {0, -1, 0, 1};
  if (pose >= 36) {
    if (pose == 36) {
      const Image lying = Turned(sprite);
      StandAt(out, lying, g.x, g.y + 2, scale);
    } else {
      Look look;
      if (pose == 38) look.multiply = Opaque(170, 170, 120);
      StandAt(out, sprite, g.x, g.y, scale, look);
      if (pose == 37) {
        // Bound: ropes around the body.
        const Rect b = sprite.Bounds({0, 0, sprite.Width(), sprite.Height()});
        const double top = g.y - b.h * scale, half = b.w * scale / 2;
        for (int i = 1; i <= 3; ++i) {
          const double y = top + (g.y - top) * i / 4.0;
          out.Line({g.x - half, y - 3}, {g.x + half, y + 3}, std::max(2.0, unit), Opaque(160, 120, 60));
        }
      } else {
        // Paralysed: a spark over the head.
        out.Line({g.x - 6, g.y - 40 * unit / 2 - 8}, {g.x + 2, g.y - 40 * unit / 2}, 2, Opaque(255, 250, 120));
      }
    }
    return Source::Tile;
  }
  const int group = pose / 12, d = pose % 12 / 3, f = pose % 3;
  Look look;
  look.flip = d == 2 || d == 1;
  if (d == 1) look.multiply = Opaque(215, 215, 225);  // seen from behind: a little in shadow
  double x = g.x, y = g.y;
  if (group == 0) {
    // Walking: a step up on the middle frame.
    y -= (f == 1 ? 2 : f == 2 ? 1 : 0) * unit / 2;
  } else if (group == 1) {
    // Attacking: back, then a lunge toward the direction.
    const double reach = (f == 0 ? -2 : f == 1 ? 4 : 6) * unit / 2;
    x += kDx[d] * reach, y += kDy[d] * reach;
  }
  if (group == 2) {
    out.FillEllipse(g.x, g.y - 20 * unit / 2, 14 * unit / 2 + 3 * f, 22 * unit / 2 + 3 * f,
                    WithAlpha(Opaque(140, 200, 255), 50 + 30 * f));
  }
  StandAt(out, sprite, x, y, scale, look);
  if (group == 1 && f == 2) {
    // The blow's arc in front of the figure.
    const double cx = g.x + kDx[d] * 18 * unit / 2, cy = g.y - 18 * unit / 2 + kDy[d] * 10 * unit / 2;
    out.Line({cx - 8 * kDy[d] - 4, cy - 8 * kDx[d] - 6}, {cx + 8 * kDy[d] + 4, cy + 8 * kDx[d] + 6}, 2,
             Opaque(255, 255, 230));
  }
  if (group == 2 && f == 2) {
    for (int i = 0; i < 4; ++i)
      out.FillEllipse(g.x + (i - 1.5) * 8 * unit / 2, g.y - (34 + i % 2 * 6) * unit / 2, 1.5, 1.5,
                      Opaque(230, 250, 255));
  }
  return Source::Tile;
}

Source PaintShadow(ArtSet& /*a*/, const CellJob& job, Image& out) {
  const int size = out.Width();
  const Point g = GroundOf(size);
  // The largest cells' shadow also lies under persons, who keep their height there.
  const double rx = size <= 48 ? 9 : size <= 80 ? 12 : 20;
  const int pose = job.index, f = pose < 36 ? pose % 3 : 0;
  const double shrink = f == 1 ? 0.9 : 1.0;
  out.FillEllipse(g.x, g.y - 2, rx * shrink, rx * 0.4 * shrink, WithAlpha(Opaque(0, 0, 0), 150));
  return Source::Drawn;
}

Source PaintPortrait(ArtSet& a, const CellJob& job, Image& out) {
  const int kind = a.KindOfCell(job.deluxe);
  const SpriteChoice choice = SpriteOf(a, kind, job.index);
  if (choice.image == nullptr) return Source::Missing;
  const int w = out.Width(), h = out.Height();
  // A framed ground: blue for people, a warm red for monsters.
  const Rgba top = choice.monster ? Opaque(110, 50, 40) : Opaque(60, 80, 130);
  const Rgba bottom = choice.monster ? Opaque(40, 15, 15) : Opaque(20, 25, 50);
  out.Gradient({0, 0, w, h}, top, bottom);
  out.FillEllipse(w / 2.0, h * 0.42, w * 0.42, h * 0.36, WithAlpha(Opaque(255, 240, 200), 45));
  Bust(out, *choice.image, choice.monster);
  // The portrait of a unit holding a weapon of class n shows that class's
  // icon in the corner.
  const int weaponClass = a.WeaponClassOfPortrait(job.deluxe);
  if (weaponClass >= 0) {
    const Image* weapon = a.Picture("icon.weapon", weaponClass);
    if (weapon != nullptr) out.DrawWhole(*weapon, {w - 30, h - 30, 28, 28});
  }
  out.Frame({0, 0, w, h}, 2, Opaque(200, 170, 100));
  out.Frame({2, 2, w - 4, h - 4}, 1, Opaque(60, 40, 20));
  return Source::Tile;
}

Source PaintKindPicture(ArtSet& a, const CellJob& job, Image& out) {
  const SpriteChoice choice = SpriteOf(a, a.KindOfCell(job.deluxe), job.index);
  if (choice.image == nullptr) return Source::Missing;
  const int w = out.Width(), h = out.Height();
  out.FillEllipse(w / 2.0, h - 34, w * 0.36, 14, WithAlpha(Opaque(0, 0, 0), 120));
  StandAt(out, *choice.image, w / 2.0, h - 30.0, FitScale(*choice.image, w - 16, h - 40, 7));
  return Source::Tile;
}

Source PaintKeeper(ArtSet& a, const CellJob& job, Image& out) {
  // A keeper of the table's "keeper" list, or, where the run lists picture
  // "kinds", the being of that kind: a ruler who speaks in the hall shows the
  // face of the speaker the game makes, the one his own portraits show.
  const std::vector<int> kinds = IntList(Arg(job, "kinds"));
  const Image* sprite = job.index < static_cast<int>(kinds.size())
                            ? SpriteOf(a, kinds[static_cast<std::size_t>(job.index)], job.index).image
                            : a.Picture("keeper", job.index);
  if (sprite == nullptr) return Source::Missing;
  const int w = out.Width(), h = out.Height();
  out.Gradient({0, 0, w, h}, Opaque(120, 90, 60), Opaque(40, 25, 15));
  out.FillEllipse(w / 2.0, h * 0.45, w * 0.4, h * 0.35, WithAlpha(Opaque(255, 230, 170), 50));
  Bust(out, *sprite, false);
  out.Frame({0, 0, w, h}, 2, Opaque(200, 170, 100));
  return Source::Tile;
}

}  // namespace art
