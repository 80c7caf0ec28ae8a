#include <benchmark/benchmark.h>

#include "framework/tween/easing.h"

namespace {

using framework::Tween::Easing;

// One curve evaluated over a sweep of inputs, as an animation does once per step.
void BM_EasingEvaluate(benchmark::State& state) {
  const Easing::EasingMethod curve = Easing::GetEasing(static_cast<Easing::Type>(state.range(0)));
  constexpr int kSamples = 256;
  for (auto _ : state) {
    float sum = 0.0f;
    for (int i = 0; i < kSamples; ++i) sum += curve(static_cast<float>(i) / (kSamples - 1));
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
  state.SetLabel("type " + std::to_string(state.range(0)));
}
BENCHMARK(BM_EasingEvaluate)->DenseRange(0, Easing::kTypeCount - 1);

}  // namespace
