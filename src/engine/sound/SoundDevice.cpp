#include "engine/sound/SoundDevice.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/Avx2.h"
#ifdef ORV_AVX2_TWINS
#include <immintrin.h>
#endif
#include "engine/common/FrameClock.h"
#include "platform/Audio.h"
#include "platform/Platform.h"

namespace {

constexpr std::uint32_t MaxNotifications = 8;

std::atomic<MixWidth>& ChosenMixWidth() {
  static std::atomic<MixWidth> width{ProcessorHasAvx2() ? MixWidth::Avx2 : MixWidth::Baseline};
  return width;
}
// Bytes kept after a buffer's last frame (see Word).
constexpr std::uint32_t WordSlack = 4;

template <int Bits>
[[gnu::always_inline]] inline std::int32_t Sample(const std::uint8_t* p, int channel) {
  if constexpr (Bits == 8) {
    return (static_cast<std::int32_t>(p[channel]) - 128) << 8;
  } else {
    const std::uint8_t* s = p + channel * 2;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(s[0] | (s[1] << 8)));
  }
}

}  // namespace

bool MixableFormat(const WaveFormat& f) {
  if (f.formatTag != WaveFormatPcm && f.formatTag != WaveFormatExtensible) return false;
  if (f.channels != 1 && f.channels != 2) return false;
  if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
  if (f.samplesPerSec < 1000 || f.samplesPerSec > 192000) return false;
  const std::uint32_t block = f.channels * f.bitsPerSample / 8u;
  return f.blockAlign == block && f.avgBytesPerSec == f.samplesPerSec * block;
}

bool MixWidthAvailable(MixWidth width) {
  return width == MixWidth::Baseline || ProcessorHasAvx2();
}

MixWidth CurrentMixWidth() { return ChosenMixWidth().load(std::memory_order_relaxed); }

bool SetMixWidth(MixWidth width) {
  if (!MixWidthAvailable(width)) return false;
  ChosenMixWidth().store(width, std::memory_order_relaxed);
  return true;
}

std::int32_t VolumeGain(int volume) {
  if (volume <= VolumeSilent) return 0;
  if (volume >= VolumeFull) return 32768;
  return static_cast<std::int32_t>(std::lround(32768.0 * std::pow(10.0, volume / 2000.0)));
}

// --- SoundBuffer ---------------------------------------------------------------

SoundBuffer::SoundBuffer(SoundDevice& device, const WaveFormat& format, std::uint32_t size)
    : device_(device), format_(format) {
  frameCount_ = size / format.blockAlign;
  size_ = frameCount_ * format.blockAlign;
  // The resampler reads whole words; the slack past the last frame lets it
  // read the last 8-bit mono pair the same way.
  bytes_.assign(size_ + WordSlack, format.bitsPerSample == 8 ? 128 : 0);
  step_ = (static_cast<std::uint64_t>(format.samplesPerSec) << 32) / plat::AudioRate;
}

SoundBuffer::~SoundBuffer() {
  std::lock_guard<std::mutex> lock(device_.mutex_);
  auto& list = device_.buffers_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void SoundBuffer::Play(bool looping) {
  device_.Advance();  // time before the start is not this buffer's
  std::lock_guard<std::mutex> lock(device_.mutex_);
  playing_ = true;
  looping_ = looping;
}

void SoundBuffer::Stop() {
  device_.Advance();
  std::lock_guard<std::mutex> lock(device_.mutex_);
  playing_ = false;
}

bool SoundBuffer::Playing() {
  device_.Advance();
  std::lock_guard<std::mutex> lock(device_.mutex_);
  return playing_;
}

void SoundBuffer::SetVolume(int volume) {
  volume = std::clamp(volume, VolumeSilent, VolumeFull);
  const std::int32_t gain = VolumeGain(volume);
  std::lock_guard<std::mutex> lock(device_.mutex_);
  volume_ = volume;
  gain_ = gain;
}

int SoundBuffer::Volume() {
  std::lock_guard<std::mutex> lock(device_.mutex_);
  return volume_;
}

void SoundBuffer::GetCurrentPosition(std::uint32_t* play, std::uint32_t* write) {
  device_.Advance();
  std::lock_guard<std::mutex> lock(device_.mutex_);
  const std::uint32_t frame = static_cast<std::uint32_t>(position_ >> 32);
  const std::uint32_t playByte = frame * format_.blockAlign;
  // The mixer takes one device chunk at a time: what lies in the next chunk
  // is already committed.
  const std::uint64_t lead =
      ((static_cast<std::uint64_t>(SoundDevice::LeadFrames) * step_) >> 32) + 1;
  const std::uint32_t writeFrame =
      static_cast<std::uint32_t>((frame + std::min<std::uint64_t>(lead, frameCount_ - 1)) % frameCount_);
  if (play != nullptr) *play = playByte;
  if (write != nullptr) *write = playing_ ? writeFrame * format_.blockAlign : playByte;
}

void SoundBuffer::SetCurrentPosition(std::uint32_t play) {
  std::lock_guard<std::mutex> lock(device_.mutex_);
  const std::uint32_t frame = play / format_.blockAlign;
  position_ = static_cast<std::uint64_t>(frame < frameCount_ ? frame : 0) << 32;
}

bool SoundBuffer::SetNotificationPositions(const std::uint32_t* offsets, int count) {
  if (count < 0 || static_cast<std::uint32_t>(count) > MaxNotifications) return false;
  std::vector<Notification> list;
  for (int i = 0; i < count; ++i) {
    if (offsets[i] >= size_) return false;
    list.push_back(Notification{offsets[i] / format_.blockAlign, false});
  }
  std::lock_guard<std::mutex> lock(device_.mutex_);
  if (playing_) return false;
  notifications_ = std::move(list);
  return true;
}

int SoundBuffer::TakeNotification() {
  device_.Advance();
  std::lock_guard<std::mutex> lock(device_.mutex_);
  for (std::size_t i = 0; i < notifications_.size(); ++i) {
    if (notifications_[i].signalled) {
      notifications_[i].signalled = false;
      return static_cast<int>(i);
    }
  }
  return -1;
}

bool SoundBuffer::Lock(std::uint32_t offset, std::uint32_t bytes, void** block1, std::uint32_t* bytes1,
                       void** block2, std::uint32_t* bytes2) {
  if (locked_ || offset >= size_ || bytes == 0 || bytes > size_) return false;
  lent_.resize(bytes);
  lentOffset_ = offset;
  {
    std::lock_guard<std::mutex> lock(device_.mutex_);
    const std::uint32_t first = std::min(bytes, size_ - offset);
    std::memcpy(lent_.data(), bytes_.data() + offset, first);
    std::memcpy(lent_.data() + first, bytes_.data(), bytes - first);
  }
  const std::uint32_t first = std::min(bytes, size_ - offset);
  *block1 = lent_.data();
  *bytes1 = first;
  if (block2 != nullptr) *block2 = first < bytes ? lent_.data() + first : nullptr;
  if (bytes2 != nullptr) *bytes2 = bytes - first;
  locked_ = true;
  return true;
}

bool SoundBuffer::Unlock() {
  if (!locked_) return false;
  locked_ = false;
  std::lock_guard<std::mutex> lock(device_.mutex_);
  const std::uint32_t bytes = static_cast<std::uint32_t>(lent_.size());
  const std::uint32_t first = std::min(bytes, size_ - lentOffset_);
  std::memcpy(bytes_.data() + lentOffset_, lent_.data(), first);
  std::memcpy(bytes_.data(), lent_.data() + first, bytes - first);
  return true;
}

namespace {

// Scales a sample by a gain below 32768. Both fit in 16 bits (a resampled
// value lies between its two source samples), so the product is a widening
// 16 x 16-bit multiply, which vectorises without 32-bit multiplies.
[[gnu::always_inline]] inline std::int32_t Scaled(std::int32_t sample, std::int16_t gain) {
  return (static_cast<std::int32_t>(static_cast<std::int16_t>(sample)) * gain) >> 15;
}

// Adds `frames` frames from `p` on, one source frame per output frame.
template <int Bits, int Channels, bool Full>
[[gnu::always_inline]] inline void MixStraight(const std::uint8_t* __restrict p, std::int32_t* __restrict out, int frames, std::int16_t gain) {
  constexpr std::size_t Block = static_cast<std::size_t>(Bits / 8 * Channels);
  for (int k = 0; k < frames; ++k) {
    const std::int32_t l = Sample<Bits>(p + k * Block, 0);
    const std::int32_t r = Channels == 2 ? Sample<Bits>(p + k * Block, 1) : l;
    out[2 * k] += Full ? l : Scaled(l, gain);
    out[2 * k + 1] += Full ? r : Scaled(r, gain);
  }
}

// MixStraight and the read-out of the sum, compiled for each vector width
// as MixBlended is below.
template <int Bits, int Channels, bool Full>
void MixStraightBaseline(const std::uint8_t* p, std::int32_t* out, int frames, std::int16_t gain) {
  MixStraight<Bits, Channels, Full>(p, out, frames, gain);
}

// Writes the sum out clamped to 16 bits and leaves it at zero.
[[gnu::always_inline]] inline void ReadOutSum(std::int32_t* __restrict acc, std::int16_t* __restrict out, int samples) {
  for (int i = 0; i < samples; ++i) {
    out[i] = static_cast<std::int16_t>(std::clamp(acc[i], -32768, 32767));
    acc[i] = 0;
  }
}

void ReadOutSumBaseline(std::int32_t* acc, std::int16_t* out, int samples) { ReadOutSum(acc, out, samples); }

#ifdef ORV_AVX2_TWINS
// How far ahead of the frames being mixed the stereo loop asks for its
// source: each sound is mixed a device block at a time among many, so the
// processor's own prefetching keeps starting over; asking half a block
// ahead keeps the music's bytes near (about a tenth off its time).
constexpr int PrefetchAhead = 2048;

// Stereo 16-bit samples widen in order straight into the sum's layout,
// eight frames at a time; the gain is a 16 x 16-bit multiply-add against
// a zero (the widened sample's upper half is only its sign).
template <bool Full>
ORV_TARGET_AVX2 int MixStereo16Avx2(const std::uint8_t* p, std::int32_t* out, int frames, std::int16_t gain) {
  const __m256i gainLow = _mm256_set1_epi32(static_cast<int>(static_cast<std::uint16_t>(gain)));
  int k = 0;
  for (; k + 8 <= frames; k += 8) {
    const auto* in = reinterpret_cast<const __m128i*>(p + 4 * static_cast<std::size_t>(k));
    _mm_prefetch(reinterpret_cast<const char*>(in) + PrefetchAhead, _MM_HINT_T0);
    __m256i a = _mm256_cvtepi16_epi32(_mm_loadu_si128(in));
    __m256i b = _mm256_cvtepi16_epi32(_mm_loadu_si128(in + 1));
    if constexpr (!Full) {
      a = _mm256_srai_epi32(_mm256_madd_epi16(a, gainLow), 15);
      b = _mm256_srai_epi32(_mm256_madd_epi16(b, gainLow), 15);
    }
    auto* o = reinterpret_cast<__m256i*>(out + 2 * static_cast<std::size_t>(k));
    _mm256_storeu_si256(o, _mm256_add_epi32(_mm256_loadu_si256(o), a));
    _mm256_storeu_si256(o + 1, _mm256_add_epi32(_mm256_loadu_si256(o + 1), b));
  }
  return k;
}

template <int Bits, int Channels, bool Full>
ORV_TARGET_AVX2 void MixStraightAvx2(const std::uint8_t* p, std::int32_t* out, int frames, std::int16_t gain) {
  if constexpr (Bits == 16 && Channels == 2) {
    const int done = MixStereo16Avx2<Full>(p, out, frames, gain);
    p += 4 * static_cast<std::size_t>(done);
    out += 2 * static_cast<std::size_t>(done);
    frames -= done;
  }
  MixStraight<Bits, Channels, Full>(p, out, frames, gain);
}

// Sixteen samples at a time: the saturating pack is the clamp; it packs
// within lanes, so the quarters are put back in order.
ORV_TARGET_AVX2 void ReadOutSumAvx2(std::int32_t* acc, std::int16_t* out, int samples) {
  int i = 0;
  for (; i + 16 <= samples; i += 16) {
    auto* a = reinterpret_cast<__m256i*>(acc + i);
    const __m256i packed = _mm256_packs_epi32(_mm256_loadu_si256(a), _mm256_loadu_si256(a + 1));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permute4x64_epi64(packed, 0xD8));
    _mm256_storeu_si256(a, _mm256_setzero_si256());
    _mm256_storeu_si256(a + 1, _mm256_setzero_si256());
  }
  ReadOutSum(acc + i, out + i, samples - i);
}
#endif

template <int Bits, int Channels, bool Full>
void MixStraightAtWidth(const std::uint8_t* p, std::int32_t* out, int frames, std::int16_t gain) {
#ifdef ORV_AVX2_TWINS
  if (CurrentMixWidth() == MixWidth::Avx2) return MixStraightAvx2<Bits, Channels, Full>(p, out, frames, gain);
#endif
  MixStraightBaseline<Bits, Channels, Full>(p, out, frames, gain);
}

void ReadOutSumAtWidth(std::int32_t* acc, std::int16_t* out, int samples) {
#ifdef ORV_AVX2_TWINS
  if (CurrentMixWidth() == MixWidth::Avx2) return ReadOutSumAvx2(acc, out, samples);
#endif
  ReadOutSumBaseline(acc, out, samples);
}

// Adds the blend of frame (l, r) with the next frame (l2, r2) at `frac`
// (in 1/32768 of a frame) to the output frame `out`.
template <bool Full>
[[gnu::always_inline]] inline void AddBlend(std::int32_t* out, std::int32_t l, std::int32_t r, std::int32_t l2, std::int32_t r2,
                     std::int32_t frac, std::int16_t gain) {
  l += ((l2 - l) * frac) >> 15;
  r += ((r2 - r) * frac) >> 15;
  out[0] += Full ? l : Scaled(l, gain);
  out[1] += Full ? r : Scaled(r, gain);
}

// Reads 4 bytes as a little-endian word. Whole words are what the compiler
// can fetch for each lane of a vector, where single bytes or 16-bit samples
// at computed places keep the loop scalar.
[[gnu::always_inline]] inline std::uint32_t Word(const std::uint8_t* p) {
  std::uint32_t w;
  std::memcpy(&w, p, 4);
  if constexpr (std::endian::native == std::endian::big)
    w = (w >> 24) | ((w >> 8) & 0xFF00) | ((w << 8) & 0xFF0000) | (w << 24);
  return w;
}

// The samples of source frame `p` (l, r) and of the frame after it (l2, r2),
// as Sample gives them, read as whole words; `p4` is p + 4, reached from a
// base of its own so that the compiler sees a second plain fetch per lane.
template <int Bits, int Channels>
[[gnu::always_inline]] inline void BlendPair(const std::uint8_t* p, const std::uint8_t* p4, std::int32_t* l, std::int32_t* r, std::int32_t* l2,
                      std::int32_t* r2) {
  const std::uint32_t w = Word(p);
  if constexpr (Bits == 8) {
    const auto byte = [w](int i) { return (static_cast<std::int32_t>((w >> (8 * i)) & 0xFF) - 128) << 8; };
    *l = byte(0);
    *r = Channels == 2 ? byte(1) : *l;
    *l2 = byte(Channels);
    *r2 = Channels == 2 ? byte(3) : *l2;
  } else {
    const auto half = [](std::uint32_t v, int i) { return static_cast<std::int32_t>(static_cast<std::int16_t>(v >> (16 * i))); };
    *l = half(w, 0);
    if constexpr (Channels == 2) {
      const std::uint32_t w2 = Word(p4);
      *r = half(w, 1);
      *l2 = half(w2, 0);
      *r2 = half(w2, 1);
    } else {
      *r = *l;
      *l2 = half(w, 1);
      *r2 = *l2;
    }
  }
}

// Adds `frames` resampled frames, each a blend of a source frame with the
// next one, where position `pos` (32.32 frames) moves on by `step` a frame
// and neither neighbour passes the buffer's end. The position is kept
// relative to its first frame in 17.15 fixed point, with the low 17 bits of
// the step carried apart, so every lane works in 32 bits and each output
// equals the one from the full 64-bit position: frame k lies at
// (pos + k * step) >> 17 = (pos >> 17) + k * (step >> 17)
//                          + (((pos & 0x1FFFF) + k * (step & 0x1FFFF)) >> 17).
template <int Bits, int Channels, bool Full>
[[gnu::always_inline]] inline void MixBlended(const std::uint8_t* base, std::uint64_t pos, std::uint64_t step, std::int32_t* __restrict out,
                int frames, std::int16_t gain) {
  constexpr std::size_t Block = static_cast<std::size_t>(Bits / 8 * Channels);
  // Bounds the terms above: k * (step & 0x1FFFF) and k * (step >> 17) stay
  // far below 2^32 for any step the formats allow (at most 192 / 44.1 frames).
  constexpr int Chunk = 2048;
  const std::uint32_t stepHigh = static_cast<std::uint32_t>(step >> 17);
  const std::uint32_t stepLow = static_cast<std::uint32_t>(step & 0x1FFFF);
  for (int done = 0; done < frames; done += Chunk) {
    const int count = std::min(Chunk, frames - done);
    const std::uint8_t* __restrict first = base + static_cast<std::size_t>(pos >> 32) * Block;
    const std::uint8_t* __restrict second = first + 4;
    std::uint32_t high = static_cast<std::uint32_t>((pos >> 17) & 0x7FFF);
    std::uint32_t low = static_cast<std::uint32_t>(pos & 0x1FFFF);
    std::int32_t* __restrict o = out + 2 * static_cast<std::size_t>(done);
    for (int k = 0; k < count; ++k) {
      const std::uint32_t at = high + (low >> 17);
      const int offset = static_cast<int>(at >> 15) * static_cast<int>(Block);
      const std::int32_t frac = static_cast<std::int32_t>(at & 0x7FFF);
      std::int32_t l, r, l2, r2;
      BlendPair<Bits, Channels>(first + offset, second + offset, &l, &r, &l2, &r2);
      AddBlend<Full>(o + 2 * k, l, r, l2, r2, frac, gain);
      high += stepHigh;
      low += stepLow;
    }
    pos += step * static_cast<std::uint64_t>(count);
  }
}

// MixBlended at the vector width chosen (MixWidth). The loops are inlined
// whole into each entry, so each is compiled for its own instruction set.
// `frameCount` is the buffer's length in frames (its bytes end WordSlack
// bytes after the last frame).
template <int Bits, int Channels, bool Full>
void MixBlendedBaseline(const std::uint8_t* base, std::uint64_t pos, std::uint64_t step, std::int32_t* out,
                        int frames, std::int16_t gain, std::uint32_t /*frameCount*/) {
  MixBlended<Bits, Channels, Full>(base, pos, step, out, frames, gain);
}

#ifdef ORV_AVX2_TWINS
// Mono 16-bit sound at most as fast as the output (a step of at most one
// source frame), eight output frames at a time. Lane 0 of the vectors holds
// frames 0, 1, 4 and 5 of the eight, lane 1 frames 2, 3, 6 and 7: each lane
// then reads at most 7 samples from its first one, so one 16-byte load a
// lane and a byte shuffle give every frame its pair (sample, next sample)
// as a 32-bit word, and doubling the values into stereo pairs leaves the
// frames in order without crossing lanes. The blend
// l + ((l2 - l) * frac >> 15) is computed as (l * (32767 - frac) +
// l2 * frac + l) >> 15, the same value, with one 16 x 16-bit multiply-add
// of the pair. Returns the frames mixed (a multiple of 8, stopping where a
// load would pass the buffer's bytes); the caller mixes the rest.
template <bool Full>
ORV_TARGET_AVX2 int MixMono16SlowAvx2(const std::uint8_t* base, std::uint64_t pos, std::uint64_t step,
                                      std::int32_t* out, int frames, std::int16_t gain, std::uint32_t frameCount) {
  // Within a chunk the positions are kept relative to the chunk's first
  // sample, in 17.15 fixed point with the low 17 bits carried apart, as in
  // MixBlended (the chunk bounds both terms far below 2^32).
  constexpr int Chunk = 2048;
  const __m256i order = _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7);
  const std::uint32_t stepHigh = static_cast<std::uint32_t>(step >> 17);
  const std::uint32_t stepLow = static_cast<std::uint32_t>(step & 0x1FFFF);
  const __m256i laneHigh = _mm256_mullo_epi32(order, _mm256_set1_epi32(static_cast<int>(stepHigh)));
  const __m256i laneLow = _mm256_mullo_epi32(order, _mm256_set1_epi32(static_cast<int>(stepLow)));
  const __m256i groupHigh = _mm256_set1_epi32(static_cast<int>(8 * stepHigh));
  const __m256i groupLow = _mm256_set1_epi32(static_cast<int>(8 * stepLow));
  const __m256i fifteenBits = _mm256_set1_epi32(0x7FFF);
  const __m256i bytesPerSample = _mm256_set1_epi32(0x02020202);
  const __m256i wordBytes = _mm256_set1_epi32(0x03020100);
  const __m256i gainLow = _mm256_set1_epi32(static_cast<int>(static_cast<std::uint16_t>(gain)));
  // The last sample a 16-byte load may start at.
  const std::int64_t lastLoad = (static_cast<std::int64_t>(frameCount) * 2 + WordSlack - 16) / 2;
  int k = 0;
  while (k + 8 <= frames) {
    const int stop = k + std::min(Chunk, (frames - k) & ~7);
    const std::uint64_t chunkPos = pos + step * static_cast<std::uint64_t>(k);
    const std::uint32_t first = static_cast<std::uint32_t>(chunkPos >> 32);
    const std::int64_t maxRel = lastLoad - first;
    const std::int16_t* samples = reinterpret_cast<const std::int16_t*>(base) + first;
    const std::uint32_t fraction = static_cast<std::uint32_t>(chunkPos);
    __m256i high = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(fraction >> 17)), laneHigh);
    __m256i low = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(fraction & 0x1FFFF)), laneLow);
    // The first samples of the two lanes (frames 0 and 2 of each eight),
    // followed in scalar registers beside the vectors.
    std::uint64_t lane0 = fraction;
    std::uint64_t lane1 = fraction + 2 * step;
    for (; k < stop; k += 8, lane0 += 8 * step, lane1 += 8 * step) {
      const std::int64_t r0 = static_cast<std::int64_t>(lane0 >> 32);
      const std::int64_t r1 = static_cast<std::int64_t>(lane1 >> 32);
      if (r1 > maxRel) return k;
      const __m256i at = _mm256_add_epi32(high, _mm256_srli_epi32(low, 17));
      const __m256i sample = _mm256_srli_epi32(at, 15);
      // Each lane's samples from its own first one on.
      const __m256i rel = _mm256_sub_epi32(sample, _mm256_shuffle_epi32(sample, 0));
      const __m256i frac = _mm256_and_si256(at, fifteenBits);
      const __m256i loaded = _mm256_inserti128_si256(
          _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + r0))),
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + r1)), 1);
      const __m256i w =
          _mm256_shuffle_epi8(loaded, _mm256_add_epi32(_mm256_mullo_epi32(rel, bytesPerSample), wordBytes));
      const __m256i l = _mm256_srai_epi32(_mm256_slli_epi32(w, 16), 16);
      const __m256i weights = _mm256_or_si256(_mm256_sub_epi32(fifteenBits, frac), _mm256_slli_epi32(frac, 16));
      __m256i v = _mm256_srai_epi32(_mm256_add_epi32(_mm256_madd_epi16(w, weights), l), 15);
      if constexpr (!Full) v = _mm256_srai_epi32(_mm256_madd_epi16(v, gainLow), 15);
      __m256i* o = reinterpret_cast<__m256i*>(out + 2 * static_cast<std::size_t>(k));
      _mm256_storeu_si256(o, _mm256_add_epi32(_mm256_loadu_si256(o), _mm256_unpacklo_epi32(v, v)));
      _mm256_storeu_si256(o + 1, _mm256_add_epi32(_mm256_loadu_si256(o + 1), _mm256_unpackhi_epi32(v, v)));
      high = _mm256_add_epi32(high, groupHigh);
      low = _mm256_add_epi32(low, groupLow);
    }
  }
  return k;
}

template <int Bits, int Channels, bool Full>
ORV_TARGET_AVX2 void MixBlendedAvx2(const std::uint8_t* base, std::uint64_t pos, std::uint64_t step,
                                    std::int32_t* out, int frames, std::int16_t gain, std::uint32_t frameCount) {
  if constexpr (Bits == 16 && Channels == 1) {
    if (step <= (std::uint64_t{1} << 32)) {
      const int done = MixMono16SlowAvx2<Full>(base, pos, step, out, frames, gain, frameCount);
      pos += step * static_cast<std::uint64_t>(done);
      out += 2 * static_cast<std::size_t>(done);
      frames -= done;
    }
  }
  MixBlended<Bits, Channels, Full>(base, pos, step, out, frames, gain);
}
#endif

template <int Bits, int Channels, bool Full>
void MixBlendedAtWidth(const std::uint8_t* base, std::uint64_t pos, std::uint64_t step, std::int32_t* out,
                       int frames, std::int16_t gain, std::uint32_t frameCount) {
#ifdef ORV_AVX2_TWINS
  if (CurrentMixWidth() == MixWidth::Avx2)
    return MixBlendedAvx2<Bits, Channels, Full>(base, pos, step, out, frames, gain, frameCount);
#endif
  MixBlendedBaseline<Bits, Channels, Full>(base, pos, step, out, frames, gain, frameCount);
}

}  // namespace

template <int Bits, int Channels, bool Resample, bool Full>
void SoundBuffer::MixFrames(std::int32_t* acc, int frames) {
  // The frame size follows from the format (MixableFormat checks that the
  // block agrees), so the compiler sees a constant stride.
  constexpr std::size_t Block = static_cast<std::size_t>(Bits / 8 * Channels);
  const std::uint8_t* base = bytes_.data();
  const std::uint32_t frameCount = frameCount_;
  const std::uint64_t end = static_cast<std::uint64_t>(frameCount) << 32;
  const std::uint64_t step = step_;
  // Below full volume the gain is under 32768 and fits 16 bits.
  const std::int16_t gain = Full ? 0 : static_cast<std::int16_t>(gain_);
  std::uint64_t pos = position_;
  int n = 0;
  while (n < frames) {
    // The frames this run mixes before the position reaches the end: the
    // wrap is handled between runs, not tested on every frame.
    const std::uint64_t toEnd = (end - pos + step - 1) / step;
    const int run = static_cast<int>(std::min<std::uint64_t>(toEnd, static_cast<std::uint64_t>(frames - n)));
    std::int32_t* out = acc + 2 * static_cast<std::size_t>(n);
    if constexpr (Resample) {
      // Only the last source frame's neighbour wraps to the first.
      const std::uint64_t last = end - (std::uint64_t{1} << 32);
      int k = 0;
      if (pos < last) {
        k = static_cast<int>(std::min<std::uint64_t>((last - pos + step - 1) / step, run));
        MixBlendedAtWidth<Bits, Channels, Full>(base, pos, step, out, k, gain, frameCount);
        pos += step * static_cast<std::uint64_t>(k);
      }
      for (; k < run; ++k) {
        const std::uint32_t i = static_cast<std::uint32_t>(pos >> 32);
        const std::uint32_t j = i + 1 == frameCount ? 0 : i + 1;
        const std::int32_t frac = static_cast<std::int32_t>((pos >> 17) & 0x7FFF);
        const std::uint8_t* p = base + i * Block;
        const std::uint8_t* q = base + j * Block;
        const std::int32_t l = Sample<Bits>(p, 0);
        const std::int32_t l2 = Sample<Bits>(q, 0);
        AddBlend<Full>(out + 2 * k, l, Channels == 2 ? Sample<Bits>(p, 1) : l, l2,
                       Channels == 2 ? Sample<Bits>(q, 1) : l2, frac, gain);
        pos += step;
      }
    } else {
      MixStraightAtWidth<Bits, Channels, Full>(base + static_cast<std::size_t>(pos >> 32) * Block, out, run, gain);
      pos += step * static_cast<std::uint64_t>(run);
    }
    n += run;
    if (pos >= end) {
      // A step longer than the whole buffer (a tiny sound played fast) may
      // pass the end more than once.
      pos %= end;
      if (!looping_) {
        playing_ = false;
        pos = 0;
        break;
      }
    }
  }
  position_ = pos;
}

void SoundBuffer::MixInto(std::int32_t* acc, int frames) {
  if (!playing_ || frameCount_ == 0) return;
  const std::uint32_t startFrame = static_cast<std::uint32_t>(position_ >> 32);
  // Source frames passed in this call, counted before any wrap.
  const std::uint64_t passed = ((position_ & 0xFFFFFFFFu) + step_ * static_cast<std::uint64_t>(frames)) >> 32;
  const bool resample = step_ != (std::uint64_t{1} << 32);
  const int kind = (format_.bitsPerSample == 16 ? 2 : 0) + (format_.channels == 2 ? 1 : 0);
  // Full volume adds the samples as they are; below it every sample is
  // scaled. Both give the same sums: (v * 32768) >> 15 == v.
  const bool full = gain_ >= 32768;
  switch ((kind * 2 + (resample ? 1 : 0)) * 2 + (full ? 1 : 0)) {
    case 0: MixFrames<8, 1, false, false>(acc, frames); break;
    case 1: MixFrames<8, 1, false, true>(acc, frames); break;
    case 2: MixFrames<8, 1, true, false>(acc, frames); break;
    case 3: MixFrames<8, 1, true, true>(acc, frames); break;
    case 4: MixFrames<8, 2, false, false>(acc, frames); break;
    case 5: MixFrames<8, 2, false, true>(acc, frames); break;
    case 6: MixFrames<8, 2, true, false>(acc, frames); break;
    case 7: MixFrames<8, 2, true, true>(acc, frames); break;
    case 8: MixFrames<16, 1, false, false>(acc, frames); break;
    case 9: MixFrames<16, 1, false, true>(acc, frames); break;
    case 10: MixFrames<16, 1, true, false>(acc, frames); break;
    case 11: MixFrames<16, 1, true, true>(acc, frames); break;
    case 12: MixFrames<16, 2, false, false>(acc, frames); break;
    case 13: MixFrames<16, 2, false, true>(acc, frames); break;
    case 14: MixFrames<16, 2, true, false>(acc, frames); break;
    default: MixFrames<16, 2, true, true>(acc, frames); break;
  }
  for (Notification& note : notifications_) {
    const std::uint64_t ahead = (note.frame + frameCount_ - startFrame) % frameCount_;
    if (ahead < passed) note.signalled = true;
  }
}

// --- SoundDevice ---------------------------------------------------------------

SoundDevice::SoundDevice() = default;

SoundDevice::~SoundDevice() { Close(); }

bool SoundDevice::Open() {
  Close();
  // Only a real window gets a real output; tests and headless runs keep time.
  if (plat::WindowOpen() && plat::ActiveBackend() == plat::BackendKind::Sdl)
    output_ = plat::OpenAudioOutput(&SoundDevice::MixCallback, this);
  clockStarted_ = false;
  carry_ = 0;
  return true;
}

void SoundDevice::Close() {
  if (output_) plat::CloseAudioOutput();
  output_ = false;
}

std::unique_ptr<SoundBuffer> SoundDevice::CreateBuffer(const WaveFormat& format, std::uint32_t bytes) {
  if (!MixableFormat(format) || bytes / format.blockAlign == 0) return nullptr;
  std::unique_ptr<SoundBuffer> buffer(new SoundBuffer(*this, format, bytes));
  Advance();
  std::lock_guard<std::mutex> lock(mutex_);
  buffers_.push_back(buffer.get());
  return buffer;
}

void SoundDevice::MixCallback(void* user, std::int16_t* out, int frames) {
  auto* device = static_cast<SoundDevice*>(user);
  std::lock_guard<std::mutex> lock(device->mutex_);
  device->MixLocked(out, frames);
}

void SoundDevice::Mix(std::int16_t* out, int frames) {
  std::lock_guard<std::mutex> lock(mutex_);
  MixLocked(out, frames);
}

void SoundDevice::MixLocked(std::int16_t* out, int frames) {
  while (frames > 0) {
    const int n = std::min(frames, LeadFrames);
    // The sum is left at zero as it is read out, ready for the next block.
    if (acc_.empty()) acc_.assign(static_cast<std::size_t>(LeadFrames) * 2, 0);
    std::int32_t* acc = acc_.data();
    for (SoundBuffer* buffer : buffers_) buffer->MixInto(acc, n);
    ReadOutSumAtWidth(acc, out, n * 2);
    out += n * 2;
    frames -= n;
  }
}

void SoundDevice::Advance() {
  if (output_) return;
  const std::uint32_t now = MilliClock();
  std::lock_guard<std::mutex> lock(mutex_);
  if (!clockStarted_) {
    clockStarted_ = true;
    lastClock_ = now;
    return;
  }
  std::uint32_t elapsed = now - lastClock_;
  lastClock_ = now;
  if (elapsed > 10000) elapsed = 10000;
  const std::uint64_t total = static_cast<std::uint64_t>(elapsed) * plat::AudioRate + carry_;
  int frames = static_cast<int>(total / 1000);
  carry_ = static_cast<std::uint32_t>(total % 1000);
  const bool anyPlaying =
      std::any_of(buffers_.begin(), buffers_.end(), [](const SoundBuffer* b) { return b->playing_; });
  if (!anyPlaying) return;
  std::int16_t scratch[LeadFrames * 2];
  while (frames > 0) {
    const int n = std::min(frames, LeadFrames);
    MixLocked(scratch, n);
    frames -= n;
  }
}
