#pragma once
// The picture drawn into 32-bit output pixels by the processor, as the
// window's renderer shows it (see PictureFit.h): letterboxed, pixel for pixel
// at an exact integer factor, else nearest-neighbour up to the next integer
// factor and linearly down from there. Used where the renderer would itself
// run on the processor: only the output rows that changed picture rows reach
// are drawn again.
//
// Output pixels are 0x00RRGGBB; the 5-6-5 channels widen by repeating their
// top bits (31 -> 255, 63 -> 255).

#include <cstdint>
#include <vector>

#include "platform/PictureFit.h"

namespace plat {

class SharpScaler {
 public:
  // Rows [first, end).
  struct Rows {
    int first = 0;
    int end = 0;
    bool Empty() const { return first >= end; }
  };

  // Prepares the scale for an output of this size.
  void Resize(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight);

  const PictureFit& Fit() const { return fit_; }
  int OutputWidth() const { return outputWidth_; }
  int OutputHeight() const { return outputHeight_; }

  // The output rows whose pixels picture rows [first, end) reach (empty when
  // they reach none).
  Rows OutputRowsOf(Rows picture) const;

  // Draws output rows `rows` (clipped to the output) into `output`, whose rows
  // are `outputPitch` pixels apart: the picture's rectangle, black beside
  // and around it. Without `bars` the black beside the rectangle is left as
  // an earlier draw left it.
  void Draw(const std::uint16_t* picture, int picturePitch, std::uint32_t* output, int outputPitch, Rows rows,
            bool bars = true) const;

 private:
  // Where an output column or row samples the picture: a blend of pixels
  // `near` and `far` with `weight` / 256 of the far one.
  struct Tap {
    int near = 0;
    int far = 0;
    int weight = 0;
  };
  static std::vector<Tap> Taps(int outputSize, int pictureSize, int upscale);
  // Picture row y widened and scaled to the rectangle's width.
  void ScaleRow(const std::uint16_t* picture, int picturePitch, int y, std::uint32_t* out) const;
  // The same, kept for the next output row, which shares it or its
  // neighbour: each picture row is scaled across once a draw.
  const std::uint32_t* ScaledRow(const std::uint16_t* picture, int picturePitch, int y) const;
  bool Holds(int y) const;  // picture row y is kept scaled

  PictureFit fit_;
  int outputWidth_ = 0, outputHeight_ = 0;
  int pictureWidth_ = 0, pictureHeight_ = 0;
  // One for each column of the rectangle, an array for each field of its tap.
  std::vector<std::int32_t> columnNear_, columnFar_, columnWeight_;
  // The same for each eight columns: the first pixel they read, and each
  // column's taps counted from it; `local_` when they all read within eight.
  std::vector<std::int32_t> groupFirst_, localNear_, localFar_;
  bool local_ = false;
  std::vector<Tap> rows_;     // one for each row of the rectangle
  mutable std::vector<std::uint32_t> widened_;  // a picture row widened, before it is scaled across
  struct ScaledSlot {
    int row = -1;  // the picture row held, or none
    std::vector<std::uint32_t> pixels;
  };
  mutable ScaledSlot scaled_[2];
};

}  // namespace plat
