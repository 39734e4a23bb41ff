// Mixing 16 playing sounds for one second of output, against copying the
// same number of bytes (16 x one second of 44,100 Hz 16-bit stereo).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/sound/SoundDevice.h"

namespace {

constexpr int Sounds = 16;
constexpr int OutputFrames = 44100;
constexpr std::size_t OutputBytes = OutputFrames * 4;

WaveFormat Format(int channels, std::uint32_t rate) {
  WaveFormat f;
  f.formatTag = WaveFormatPcm;
  f.channels = static_cast<std::uint16_t>(channels);
  f.samplesPerSec = rate;
  f.bitsPerSample = 16;
  f.blockAlign = static_cast<std::uint16_t>(channels * 2);
  f.avgBytesPerSec = rate * f.blockAlign;
  return f;
}

enum class Mixture { Half, Plain, Resampled };

// Mixes 16 looping sounds of noise, all at part volume so every sample is
// scaled: music is 44,100 Hz stereo (one source frame per output frame),
// effects 22,050 Hz mono (resampled).
void MixSixteen(benchmark::State& state, Mixture mixture) {
  SoundDevice device;
  device.Open();
  std::vector<std::unique_ptr<SoundBuffer>> buffers;
  std::uint32_t noise = 1;
  for (int i = 0; i < Sounds; ++i) {
    const bool music = mixture == Mixture::Plain || (mixture == Mixture::Half && i % 2 == 0);
    const WaveFormat f = music ? Format(2, 44100) : Format(1, 22050);
    auto buffer = device.CreateBuffer(f, 2 * f.avgBytesPerSec);
    void* block = nullptr;
    std::uint32_t bytes = 0;
    buffer->Lock(0, buffer->Size(), &block, &bytes, nullptr, nullptr);
    auto* p = static_cast<std::uint8_t*>(block);
    for (std::uint32_t b = 0; b < bytes; ++b) {
      noise = noise * 214013u + 2531011u;
      p[b] = static_cast<std::uint8_t>(noise >> 24);
    }
    buffer->Unlock();
    buffer->SetVolume(-600);
    buffer->Play(true);
    buffers.push_back(std::move(buffer));
  }
  std::vector<std::int16_t> out(OutputFrames * 2);
  for (auto _ : state) {
    device.Mix(out.data(), OutputFrames);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Sounds * OutputBytes));
}

// Half music, half effects.
void BM_MixSixteenSounds(benchmark::State& state) { MixSixteen(state, Mixture::Half); }
BENCHMARK(BM_MixSixteenSounds)->Unit(benchmark::kMicrosecond);

// Each case alone, to see which one a change helps.
void BM_MixSixteenMusicSounds(benchmark::State& state) { MixSixteen(state, Mixture::Plain); }
BENCHMARK(BM_MixSixteenMusicSounds)->Unit(benchmark::kMicrosecond);
void BM_MixSixteenEffectSounds(benchmark::State& state) { MixSixteen(state, Mixture::Resampled); }
BENCHMARK(BM_MixSixteenEffectSounds)->Unit(benchmark::kMicrosecond);

void BM_CopySameBytes(benchmark::State& state) {
  std::vector<std::uint8_t> from(Sounds * OutputBytes, 1);
  std::vector<std::uint8_t> to(Sounds * OutputBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(from.size()));
}
BENCHMARK(BM_CopySameBytes)->Unit(benchmark::kMicrosecond);

}  // namespace
