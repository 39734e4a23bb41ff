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
  // and around it.
  void Draw(const std::uint16_t* picture, int picturePitch, std::uint32_t* output, int outputPitch, Rows rows) const;

 private:
  // Where an output column or row samples the picture: a blend of pixels
  // `near` and `far` with `weight` / 256 of the far one.
  struct Tap {
    int near = 0;
    int far = 0;
    int weight = 0;
  };
  static std::vector<Tap> Taps(int outputSize, int pictureSize, int upscale);
  void DrawPictureRow(const std::uint16_t* picture, int picturePitch, const Tap& row, std::uint32_t* out) const;

  PictureFit fit_;
  int outputWidth_ = 0, outputHeight_ = 0;
  int pictureWidth_ = 0, pictureHeight_ = 0;
  std::vector<Tap> columns_;  // one for each column of the rectangle
  std::vector<Tap> rows_;     // one for each row of the rectangle
  bool blends_ = false;       // some column samples two pixels
  mutable std::vector<std::uint32_t> nearRow_, farRow_;
};

}  // namespace plat
