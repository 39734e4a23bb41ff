#include "platform/PictureFit.h"

#include <algorithm>
#include <cstdint>

namespace plat {

PictureFit FitPicture(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight) {
  PictureFit fit;
  if (outputWidth <= 0 || outputHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) {
    fit.width = std::max(pictureWidth, 1);
    fit.height = std::max(pictureHeight, 1);
    fit.exact = true;
    return fit;
  }
  const std::int64_t ow = outputWidth, oh = outputHeight, pw = pictureWidth, ph = pictureHeight;
  // The side that limits the fit takes the whole output; the other follows
  // the picture's shape, rounded down so the rectangle always fits.
  if (ow * ph >= oh * pw) {
    fit.height = outputHeight;
    fit.width = static_cast<int>(std::max<std::int64_t>(oh * pw / ph, 1));
  } else {
    fit.width = outputWidth;
    fit.height = static_cast<int>(std::max<std::int64_t>(ow * ph / pw, 1));
  }
  fit.x = (outputWidth - fit.width) / 2;
  fit.y = (outputHeight - fit.height) / 2;
  fit.exact = fit.width % pictureWidth == 0 && fit.height % pictureHeight == 0 &&
              fit.width / pictureWidth == fit.height / pictureHeight;
  fit.upscale = std::max(1, (fit.width + pictureWidth - 1) / pictureWidth);
  return fit;
}

// Output pixels sample the picture at their centres, as nearest-neighbour
// scaling does: output pixel o (from the rectangle's edge) shows picture pixel
// floor((o + 1/2) * picture / size). Both ends of the rectangle reach both
// ends of the picture, whether it is enlarged or reduced.

namespace {

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {  // b > 0
  return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

}  // namespace

void OutputToPicture(const PictureFit& fit, int pictureWidth, int pictureHeight, int outX, int outY, int& x, int& y) {
  auto map = [](int out, int origin, int size, int picture) {
    if (size <= 0 || picture <= 0) return 0;
    const std::int64_t o = std::clamp<std::int64_t>(std::int64_t{out} - origin, 0, size - 1);
    return static_cast<int>((2 * o + 1) * picture / (2 * std::int64_t{size}));
  };
  x = map(outX, fit.x, fit.width, pictureWidth);
  y = map(outY, fit.y, fit.height, pictureHeight);
}

void PictureToOutput(const PictureFit& fit, int pictureWidth, int pictureHeight, int x, int y, int& outX, int& outY) {
  auto map = [](int in, int origin, int size, int picture) {
    if (picture <= 0 || size <= 0) return origin;
    const std::int64_t p = std::clamp(in, 0, picture - 1);
    // The output pixels showing p run from `first` up to `next`: the middle
    // one. A reduced picture shows some pixels nowhere; those take the next
    // output pixel.
    const std::int64_t first = CeilDiv(2 * p * size - picture, 2 * std::int64_t{picture});
    const std::int64_t next = CeilDiv(2 * (p + 1) * size - picture, 2 * std::int64_t{picture});
    const std::int64_t o = std::clamp<std::int64_t>((first + std::max(next - 1, first)) / 2, 0, size - 1);
    return static_cast<int>(origin + o);
  };
  outX = map(x, fit.x, fit.width, pictureWidth);
  outY = map(y, fit.y, fit.height, pictureHeight);
}

}  // namespace plat
