// Cost of an opponent's turn toward its target: flying there (the root moves every step, so
// every turn is fresh) and hovering over it (the heading settles).
#include <benchmark/benchmark.h>

#include "game/opponents/heading_turn.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"

namespace {

using platform::Vec3;

void BM_OpponentTurn(benchmark::State& state) {
  const bool flying = state.range(0) != 0;
  platform::Scene scene;
  scene.MakeActive();
  platform::Transform& root = scene.CreateObject("root").GetTransform();
  platform::Transform& model = scene.CreateObject("model", &root).GetTransform();
  const Vec3 start(0.5f, 2.0f, 0.866f);
  const Vec3 target(7.5f, 2.0f, 5.2f);
  root.SetLocalPosition(start);
  game::HeadingTurn turn;
  float travelled = 0.0f;
  for (auto _ : state) {
    if (flying) {
      // Out and back along the board at flying speed, a 60th of a second per turn.
      travelled = travelled > 1.0f ? 0.0f : travelled + 0.005f;
      root.SetPosition(start + (target - start) * travelled);
    }
    turn.Toward(model, target);
    benchmark::DoNotOptimize(model.LocalRotation());
  }
  state.counters["ns_per_turn"] = benchmark::Counter(
      static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OpponentTurn)->ArgName("flying")->Arg(1)->Arg(0);

}  // namespace
