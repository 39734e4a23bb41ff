/*
 * Makes sample sounds and movie pictures by arithmetic alone, so the same piece and seed give the
 * same samples. SynthesizePiece hands a catalog piece to Music or Effect, which take their length
 * from its DataBytes, and WaveFile puts a RIFF header before the result; it must be given the same
 * piece, since channels and rate come from there. PaintMoviePicture is independent of the sound
 * code and draws everything through Fill, which clips to the picture.
 */
#include "sounds/Synth.h"

#include <algorithm>
#include <cmath>

namespace sample {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Low byte first, as RIFF requires: 0x1234 becomes 34 12. The brace list keeps zero bytes, which a
// C string would end at.
std::string Le16(std::uint32_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
std::string Le32(std::uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

// The game's own generator shape: deterministic on every machine.
struct Lcg {
  std::uint32_t state;
  // Unsigned arithmetic wraps modulo 2^32 by definition; the result is bits 16 to 30, so 0 to
  // 32767.
  int Next() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
  }
};

std::int16_t Clip(double v) { return static_cast<std::int16_t>(std::clamp(v, -32767.0, 32767.0)); }

// Music: a four-bar tune of eighth notes over a pentatonic scale with a
// bass, panned apart. Every note fades out within its own length, so a
// looping piece joins its end to its start without a click.
std::vector<std::int16_t> Music(const SoundPiece& piece, int seed) {
  // Semitones above the tune's base note.
  static const int scale[] = {0, 2, 4, 7, 9, 12, 14, 16};
  Lcg rng{static_cast<std::uint32_t>(seed) * 7919u + 17u};
  const std::uint32_t frames = piece.DataBytes() / static_cast<std::uint32_t>(piece.channels * 2);
  // The seed moves the key by 0 to 6 semitones, from 196 Hz up to about 277 Hz.
  const double root = 196.0 * std::pow(2.0, (seed % 7) / 12.0);
  const std::uint32_t noteLength = piece.rate / 8;  // eighth notes at 120 a minute
  std::vector<int> tune;
  // The bound is inclusive so that a last, partial note also has an entry: 10 frames with notes of
  // 4 use notes 0, 1 and 2.
  for (std::uint32_t i = 0; i <= frames / noteLength; ++i) tune.push_back(scale[rng.Next() % 8]);
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * static_cast<std::size_t>(piece.channels));
  for (std::uint32_t i = 0; i < frames; ++i) {
    const std::uint32_t note = i / noteLength;
    // Time restarts with each note, so the wave begins at zero just where the envelope does.
    const double t = static_cast<double>(i % noteLength) / piece.rate;
    const double envelope = std::sin(Pi * (i % noteLength) / noteLength);
    const double f = root * 2.0 * std::pow(2.0, tune[note] / 12.0);
    const double lead = envelope * (std::sin(2 * Pi * f * t) + 0.3 * std::sin(4 * Pi * f * t));
    const std::uint32_t bassLength = noteLength * 4;
    const double bassEnvelope = std::sin(Pi * (i % bassLength) / bassLength);
    const double bass = bassEnvelope * std::sin(2 * Pi * root / 2 * (static_cast<double>(i % bassLength) / piece.rate));
    // The lead peaks below 1.3, so the left side stays under 6000 * 1.3 + 5000 = 12800, well
    // inside 16 bits.
    const double left = 6000 * lead + 5000 * bass;
    const double right = 4000 * lead + 6000 * bass;
    if (piece.channels == 2) {
      out[2 * i] = Clip(left);
      out[2 * i + 1] = Clip(right);
    } else {
      out[i] = Clip((left + right) / 2);
    }
  }
  return out;
}

// Effects: a rising or falling sweep, a noise burst, or a two-note chime,
// each decaying to silence.
std::vector<std::int16_t> Effect(const SoundPiece& piece, int seed) {
  Lcg rng{static_cast<std::uint32_t>(seed) * 104729u + 3u};
  const std::uint32_t frames = piece.DataBytes() / static_cast<std::uint32_t>(piece.channels * 2);
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * static_cast<std::size_t>(piece.channels));
  const double f0 = 300.0 + 60.0 * (seed % 13);
  double phase = 0.0;
  for (std::uint32_t i = 0; i < frames; ++i) {
    const double x = static_cast<double>(i) / frames;  // 0 .. 1 over the effect
    const double t = static_cast<double>(i) / piece.rate;
    // Falls in a straight line to the end; the first 64 frames ramp up from zero to avoid a click.
    const double envelope = (1.0 - x) * std::min(1.0, i / 64.0);
    double v = 0.0;
    switch (seed % 4) {
      // The phase is summed frame by frame because the pitch changes, here from f0 to three times
      // f0; case 1 runs the other way.
      case 0: phase += 2 * Pi * f0 * (1.0 + 2.0 * x) / piece.rate; v = std::sin(phase); break;
      case 1: phase += 2 * Pi * f0 * (3.0 - 2.0 * x) / piece.rate; v = std::sin(phase); break;
      case 2: v = (rng.Next() - 16384) / 16384.0; break;
      default: v = 0.6 * std::sin(2 * Pi * f0 * t) + 0.4 * std::sin(2 * Pi * f0 * 1.5 * t); break;
    }
    const double s = 12000.0 * envelope * v;
    if (piece.channels == 2) {
      // The sound moves from left to right as x grows.
      out[2 * i] = Clip(s * (1.0 - x));
      out[2 * i + 1] = Clip(s * x);
    } else {
      out[i] = Clip(s);
    }
  }
  return out;
}

// 3 x 5 digit shapes, one row of three bits per line.
const std::uint8_t Digits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// The stride is in bytes and may exceed width * 3 when rows are padded.
void Fill(std::uint8_t* bgr, int stride, int x0, int y0, int w, int h, int width, int height, std::uint8_t b,
          std::uint8_t g, std::uint8_t r) {
  for (int y = std::max(0, y0); y < std::min(height, y0 + h); ++y)
    for (int x = std::max(0, x0); x < std::min(width, x0 + w); ++x) {
      std::uint8_t* p = bgr + y * stride + x * 3;
      p[0] = b;
      p[1] = g;
      p[2] = r;
    }
}

}  // namespace

std::vector<std::int16_t> SynthesizePiece(const SoundPiece& piece, int seed) {
  return piece.music ? Music(piece, seed) : Effect(piece, seed);
}

std::string WaveFile(const SoundPiece& piece, const std::vector<std::int16_t>& samples) {
  // The samples are written as 16 bits below, so piece.bits must be 16 for the header to agree
  // with the data.
  const std::uint32_t block = static_cast<std::uint32_t>(piece.channels * piece.bits / 8);
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  // The 36 counts "WAVE" (4), the fmt chunk (8 + 16) and the data chunk's header (8); 1000 samples
  // give 2000 data bytes and a RIFF size of 2036.
  std::string out = "RIFF" + Le32(36 + dataBytes) + "WAVE";
  out += "fmt " + Le32(16) + Le16(1) + Le16(static_cast<std::uint32_t>(piece.channels)) + Le32(piece.rate) +
         Le32(piece.rate * block) + Le16(block) + Le16(static_cast<std::uint32_t>(piece.bits));
  out += "data" + Le32(dataBytes);
  for (const std::int16_t s : samples) out += Le16(static_cast<std::uint16_t>(s));
  return out;
}

void PaintMoviePicture(int seed, int frame, int frames, int width, int height, std::uint8_t* bgr, int stride) {
  const auto shade = [seed](int k) { return static_cast<std::uint8_t>(40 + (seed * (37 + 23 * k)) % 120); };
  Fill(bgr, stride, 0, 0, width, height, width, height, shade(0), shade(1), shade(2));
  // A bar across the bottom that grows with the frame.
  const int bar = frames > 1 ? (width * (frame + 1)) / frames : width;
  // Frames count from 0, so the last one fills the width: at width 320 with 10 frames, frame 0
  // gives 32 pixels and frame 9 gives 320.
  Fill(bgr, stride, 0, height - height / 8, bar, height / 8, width, height, 255, 255, 255);
  // The frame number, as large as the picture allows.
  const std::string text = std::to_string(frame);
  // Each digit takes four cells, gap included, plus two for margins. At 320 x 240 a two-digit
  // number gets min(30, 320 / 10) = 30.
  const int cell = std::max(1, std::min(height / 8, width / (4 * static_cast<int>(text.size()) + 2)));
  int x = cell;
  for (const char c : text) {
    // The frame must not be negative, as the table has no shape for a minus sign. In each row bit
    // 4 is the left column, so 6 lights the left and middle ones.
    const std::uint8_t* shape = Digits[c - '0'];
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 3; ++col)
        if (shape[row] & (4 >> col))
          Fill(bgr, stride, x + col * cell, cell + row * cell, cell, cell, width, height, 0, 255, 255);
    x += 4 * cell;
  }
}

}  // namespace sample
