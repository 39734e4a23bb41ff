#include "platform/SharpScaler.h"

#include <algorithm>
#include <cstring>

namespace plat {

namespace {

std::uint32_t Widen565(std::uint16_t p) {
  const std::uint32_t r = p >> 11, g = (p >> 5) & 63u, b = p & 31u;
  return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// `weight` / 256 of `far`, the rest of `near`, each channel rounded down.
std::uint32_t Blend(std::uint32_t near, std::uint32_t far, int weight) {
  const std::uint32_t w = static_cast<std::uint32_t>(weight), v = 256u - w;
  const std::uint32_t redBlue = (((near & 0xFF00FFu) * v + (far & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  const std::uint32_t green = (((near & 0x00FF00u) * v + (far & 0x00FF00u) * w) >> 8) & 0x00FF00u;
  return redBlue | green;
}

}  // namespace

// Output pixel o samples the enlarged picture (upscale times the picture) at
// its centre, (o + 1/2) * enlarged / size - 1/2, linearly between the two
// enlarged pixels around it (held at the edges); an enlarged pixel e shows
// picture pixel e / upscale. Positions are in 256ths.
std::vector<SharpScaler::Tap> SharpScaler::Taps(int outputSize, int pictureSize, int upscale) {
  std::vector<Tap> taps(static_cast<std::size_t>(std::max(outputSize, 0)));
  const std::int64_t enlarged = static_cast<std::int64_t>(pictureSize) * upscale;
  for (int o = 0; o < outputSize; ++o) {
    const std::int64_t at = (2 * std::int64_t{o} + 1) * enlarged * 256 / (2 * std::int64_t{outputSize}) - 128;
    Tap& tap = taps[static_cast<std::size_t>(o)];
    if (at <= 0) continue;  // the first pixel
    const std::int64_t e = at >> 8;
    tap.near = static_cast<int>(std::min(e, enlarged - 1) / upscale);
    tap.far = static_cast<int>(std::min(e + 1, enlarged - 1) / upscale);
    tap.weight = tap.near == tap.far ? 0 : static_cast<int>(at & 255);
  }
  return taps;
}

void SharpScaler::Resize(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight) {
  outputWidth_ = std::max(outputWidth, 0);
  outputHeight_ = std::max(outputHeight, 0);
  pictureWidth_ = pictureWidth;
  pictureHeight_ = pictureHeight;
  fit_ = FitPicture(outputWidth_, outputHeight_, pictureWidth, pictureHeight);
  // An output too small to place the rectangle on shows nothing.
  if (fit_.x + fit_.width > outputWidth_ || fit_.y + fit_.height > outputHeight_) fit_ = PictureFit{0, 0, 0, 0, 1, true};
  const int upscale = fit_.exact ? std::max(1, fit_.width / std::max(pictureWidth, 1)) : fit_.upscale;
  columns_ = Taps(fit_.width, pictureWidth, upscale);
  rows_ = Taps(fit_.height, pictureHeight, upscale);
  blends_ = std::any_of(columns_.begin(), columns_.end(), [](const Tap& t) { return t.weight != 0; });
  nearRow_.assign(static_cast<std::size_t>(fit_.width), 0);
  farRow_.assign(static_cast<std::size_t>(fit_.width), 0);
}

SharpScaler::Rows SharpScaler::OutputRowsOf(Rows picture) const {
  Rows out{outputHeight_, 0};
  for (int o = 0; o < static_cast<int>(rows_.size()); ++o) {
    const Tap& tap = rows_[static_cast<std::size_t>(o)];
    const bool reached = (tap.near >= picture.first && tap.near < picture.end) ||
                         (tap.weight != 0 && tap.far >= picture.first && tap.far < picture.end);
    if (!reached) continue;
    out.first = std::min(out.first, fit_.y + o);
    out.end = std::max(out.end, fit_.y + o + 1);
  }
  return out.Empty() ? Rows{} : out;
}

void SharpScaler::DrawPictureRow(const std::uint16_t* picture, int picturePitch, const Tap& row,
                                 std::uint32_t* out) const {
  const auto widenRow = [&](int y, std::uint32_t* to) {
    const std::uint16_t* src = picture + static_cast<std::ptrdiff_t>(y) * picturePitch;
    if (fit_.width == pictureWidth_) {
      for (int x = 0; x < fit_.width; ++x) to[x] = Widen565(src[x]);
      return;
    }
    if (!blends_) {
      for (int x = 0; x < fit_.width; ++x) to[x] = Widen565(src[columns_[static_cast<std::size_t>(x)].near]);
      return;
    }
    for (int x = 0; x < fit_.width; ++x) {
      const Tap& c = columns_[static_cast<std::size_t>(x)];
      to[x] = Blend(Widen565(src[c.near]), Widen565(src[c.far]), c.weight);
    }
  };
  if (row.weight == 0) {
    widenRow(row.near, out);
    return;
  }
  widenRow(row.near, nearRow_.data());
  widenRow(row.far, farRow_.data());
  for (int x = 0; x < fit_.width; ++x) out[x] = Blend(nearRow_[static_cast<std::size_t>(x)], farRow_[static_cast<std::size_t>(x)], row.weight);
}

void SharpScaler::Draw(const std::uint16_t* picture, int picturePitch, std::uint32_t* output, int outputPitch,
                       Rows rows) const {
  const int first = std::max(rows.first, 0), end = std::min(rows.end, outputHeight_);
  for (int y = first; y < end; ++y) {
    std::uint32_t* line = output + static_cast<std::ptrdiff_t>(y) * outputPitch;
    const int inside = y - fit_.y;
    if (inside < 0 || inside >= fit_.height || fit_.width <= 0) {
      std::memset(line, 0, static_cast<std::size_t>(outputWidth_) * 4);
      continue;
    }
    std::memset(line, 0, static_cast<std::size_t>(fit_.x) * 4);
    DrawPictureRow(picture, picturePitch, rows_[static_cast<std::size_t>(inside)], line + fit_.x);
    const int right = fit_.x + fit_.width;
    std::memset(line + right, 0, static_cast<std::size_t>(outputWidth_ - right) * 4);
  }
}

}  // namespace plat
