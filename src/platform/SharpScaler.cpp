#include "platform/SharpScaler.h"

#include <algorithm>
#include <cstring>

#include "platform/Avx2.h"

#ifdef ORV_AVX2_TWINS
#include <immintrin.h>
#endif

namespace plat {

namespace {

// The taps of the rectangle's columns, one array each; where every eight
// columns from the first read at most eight pixels (`local`), each eight's
// first pixel and the taps counted from it.
struct ColumnTaps {
  const std::int32_t* near;
  const std::int32_t* far;
  const std::int32_t* weight;
  bool local;
  const std::int32_t* groupFirst;
  const std::int32_t* localNear;
  const std::int32_t* localFar;
};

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

// Plain loops over arguments, with no member read inside them (so that the
// compiler need not fear a store changes one): each has a twin compiled for
// AVX2 where the processor has it.
void WidenRow(const std::uint16_t* from, int count, std::uint32_t* to) {
  for (int x = 0; x < count; ++x) to[x] = Widen565(from[x]);
}

// Each output column blends the widened pixels its taps name; a column of
// weight 0 blends to its near pixel.
void ScaleAcross(const std::uint32_t* widened, const ColumnTaps& columns, int from, int count, std::uint32_t* out) {
  const std::int32_t *near = columns.near, *far = columns.far, *weight = columns.weight;
  for (int x = from; x < count; ++x) out[x] = Blend(widened[near[x]], widened[far[x]], weight[x]);
}

// `weight` / 256 of row b, the rest of row a, channel by channel as Blend
// does: the bytes of the 0x00RRGGBB words blended one by one, which the
// compiler does many at a time.
void BlendRows(const std::uint32_t* a, const std::uint32_t* b, int weight, int count, std::uint32_t* out) {
  const auto* from = reinterpret_cast<const std::uint8_t*>(a);
  const auto* to = reinterpret_cast<const std::uint8_t*>(b);
  auto* blended = reinterpret_cast<std::uint8_t*>(out);
  const std::uint16_t w = static_cast<std::uint16_t>(weight), v = static_cast<std::uint16_t>(256 - weight);
  const std::size_t bytes = static_cast<std::size_t>(count) * 4;
  for (std::size_t i = 0; i < bytes; ++i)
    blended[i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(from[i] * v + to[i] * w) >> 8);
}

#ifdef ORV_AVX2_TWINS
ORV_TARGET_AVX2 void WidenRowAvx2(const std::uint16_t* from, int count, std::uint32_t* to) { WidenRow(from, count, to); }

ORV_TARGET_AVX2 void BlendRowsAvx2(const std::uint32_t* a, const std::uint32_t* b, int weight, int count,
                                   std::uint32_t* out) {
  BlendRows(a, b, weight, count, out);
}

// Eight columns at a time: their pixels gathered, blended as Blend does.
ORV_TARGET_AVX2 void ScaleAcrossAvx2(const std::uint32_t* widened, const ColumnTaps& columns, int count,
                                     std::uint32_t* out) {
  const __m256i redBlue = _mm256_set1_epi32(0xFF00FF), green = _mm256_set1_epi32(0x00FF00),
                whole = _mm256_set1_epi32(256);
  const int* pixels = reinterpret_cast<const int*>(widened);
  int x = 0;
  for (; x + 8 <= count; x += 8) {
    __m256i near, far;
    if (columns.local) {
      // The eight pixels from the group's first, picked from.
      const __m256i eight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(widened + columns.groupFirst[x / 8]));
      near = _mm256_permutevar8x32_epi32(eight, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&columns.localNear[x])));
      far = _mm256_permutevar8x32_epi32(eight, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&columns.localFar[x])));
    } else {
      near = _mm256_i32gather_epi32(pixels, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&columns.near[x])), 4);
      far = _mm256_i32gather_epi32(pixels, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&columns.far[x])), 4);
    }
    const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&columns.weight[x]));
    const __m256i v = _mm256_sub_epi32(whole, w);
    const __m256i redBlueSum = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_and_si256(near, redBlue), v),
                                                _mm256_mullo_epi32(_mm256_and_si256(far, redBlue), w));
    const __m256i greenSum = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_and_si256(near, green), v),
                                              _mm256_mullo_epi32(_mm256_and_si256(far, green), w));
    const __m256i blended = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(redBlueSum, 8), redBlue),
                                            _mm256_and_si256(_mm256_srli_epi32(greenSum, 8), green));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), blended);
  }
  ScaleAcross(widened, columns, x, count, out);
}
#endif

void WidenLine(const std::uint16_t* from, int count, std::uint32_t* to) {
#ifdef ORV_AVX2_TWINS
  if (ProcessorHasAvx2()) return WidenRowAvx2(from, count, to);
#endif
  WidenRow(from, count, to);
}

void BlendLines(const std::uint32_t* a, const std::uint32_t* b, int weight, int count, std::uint32_t* out) {
#ifdef ORV_AVX2_TWINS
  if (ProcessorHasAvx2()) return BlendRowsAvx2(a, b, weight, count, out);
#endif
  BlendRows(a, b, weight, count, out);
}

void ScaleLine(const std::uint32_t* widened, const ColumnTaps& columns, int count, std::uint32_t* out) {
#ifdef ORV_AVX2_TWINS
  if (ProcessorHasAvx2()) return ScaleAcrossAvx2(widened, columns, count, out);
#endif
  ScaleAcross(widened, columns, 0, count, out);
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
  const std::vector<Tap> columns = Taps(fit_.width, pictureWidth, upscale);
  columnNear_.resize(columns.size());
  columnFar_.resize(columns.size());
  columnWeight_.resize(columns.size());
  for (std::size_t x = 0; x < columns.size(); ++x) {
    columnNear_[x] = columns[x].near;
    columnFar_[x] = columns[x].far;
    columnWeight_[x] = columns[x].weight;
  }
  // Enlarged, eight columns read no more than eight neighbouring pixels.
  groupFirst_.assign((columns.size() + 7) / 8, 0);
  localNear_.assign(columns.size(), 0);
  localFar_.assign(columns.size(), 0);
  local_ = true;
  for (std::size_t x = 0; x < columns.size(); ++x) {
    const std::int32_t first = columnNear_[x / 8 * 8];
    groupFirst_[x / 8] = first;
    localNear_[x] = columnNear_[x] - first;
    localFar_[x] = columnFar_[x] - first;
    local_ = local_ && localFar_[x] < 8;
  }
  rows_ = Taps(fit_.height, pictureHeight, upscale);
  // Eight pixels are read from a group's first: room past the row's end.
  widened_.assign(static_cast<std::size_t>(std::max(pictureWidth, 0)) + 8, 0);
  for (ScaledSlot& slot : scaled_) {
    slot.row = -1;
    slot.pixels.assign(static_cast<std::size_t>(fit_.width), 0);
  }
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

void SharpScaler::ScaleRow(const std::uint16_t* picture, int picturePitch, int y, std::uint32_t* out) const {
  const std::uint16_t* src = picture + static_cast<std::ptrdiff_t>(y) * picturePitch;
  if (fit_.width == pictureWidth_) {
    WidenLine(src, pictureWidth_, out);
    return;
  }
  WidenLine(src, pictureWidth_, widened_.data());
  const ColumnTaps columns{columnNear_.data(),  columnFar_.data(),  columnWeight_.data(), local_,
                           groupFirst_.data(), localNear_.data(), localFar_.data()};
  ScaleLine(widened_.data(), columns, fit_.width, out);
}

bool SharpScaler::Holds(int y) const { return scaled_[0].row == y || scaled_[1].row == y; }

const std::uint32_t* SharpScaler::ScaledRow(const std::uint16_t* picture, int picturePitch, int y) const {
  for (const ScaledSlot& slot : scaled_)
    if (slot.row == y) return slot.pixels.data();
  // Rows are asked for in order: the slot of the lower row gives way.
  ScaledSlot& slot = scaled_[0].row < scaled_[1].row ? scaled_[0] : scaled_[1];
  slot.row = y;
  ScaleRow(picture, picturePitch, y, slot.pixels.data());
  return slot.pixels.data();
}

void SharpScaler::Draw(const std::uint16_t* picture, int picturePitch, std::uint32_t* output, int outputPitch,
                       Rows rows, bool bars) const {
  const int first = std::max(rows.first, 0), end = std::min(rows.end, outputHeight_);
  const int left = fit_.x, top = fit_.y, width = fit_.width, height = fit_.height;
  const std::size_t rightBar = static_cast<std::size_t>(outputWidth_ - left - width) * 4;
  // The picture may have changed since the last draw.
  for (ScaledSlot& slot : scaled_) slot.row = -1;
  for (int y = first; y < end; ++y) {
    std::uint32_t* line = output + static_cast<std::ptrdiff_t>(y) * outputPitch;
    const int inside = y - top;
    if (inside < 0 || inside >= height || width <= 0) {
      std::memset(line, 0, static_cast<std::size_t>(outputWidth_) * 4);
      continue;
    }
    if (bars) {
      std::memset(line, 0, static_cast<std::size_t>(left) * 4);
      std::memset(line + left + width, 0, rightBar);
    }
    const Tap row = rows_[static_cast<std::size_t>(inside)];
    if (row.weight != 0) {
      BlendLines(ScaledRow(picture, picturePitch, row.near), ScaledRow(picture, picturePitch, row.far), row.weight,
                 width, line + left);
      continue;
    }
    // A row no other output row shows is scaled straight into the output.
    const bool shared = Holds(row.near) || (inside + 1 < height && (rows_[static_cast<std::size_t>(inside) + 1].near ==
                                                                     row.near));
    if (shared)
      std::memcpy(line + left, ScaledRow(picture, picturePitch, row.near), static_cast<std::size_t>(width) * 4);
    else
      ScaleRow(picture, picturePitch, row.near, line + left);
  }
}

}  // namespace plat
