// The mixer's cost: 16 stereo voices at 44.1 kHz, resampled from 22.05 kHz,
// one device-sized block (1024 frames) per iteration. "core_percent" is the
// share of one core that real-time output at that load takes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "audio/mixer.h"

namespace {

void BM_Mix16StereoVoices(benchmark::State& state) {
  audio::Mixer mixer;
  auto sound = std::make_shared<audio::Sound>();
  sound->rate = 22050;
  sound->channels = 2;
  for (int i = 0; i < 22050; ++i) {
    auto v = static_cast<std::int16_t>(8000 * std::sin(i * 0.05));
    sound->samples.push_back(v);
    sound->samples.push_back(static_cast<std::int16_t>(-v));
  }
  for (int i = 0; i < 16; ++i) {
    int v = mixer.AddVoice(sound);
    mixer.SetVolume(v, 0.5f);
    mixer.SetPan(v, (i - 8) / 8.0f);
    mixer.SetRate(v, 22050.0 * (1.0 + i / 32.0));
    mixer.SetLoop(v, true);
    mixer.Play(v, true);
  }
  constexpr std::size_t kFrames = 1024;
  std::vector<std::int16_t> out(kFrames * 2);
  for (auto _ : state) {
    mixer.Render(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
  // Seconds of audio per second of CPU, inverted, in percent.
  state.counters["core_percent"] = benchmark::Counter(
      kFrames / (100.0 * audio::Mixer::kRate), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Mix16StereoVoices);

}  // namespace
