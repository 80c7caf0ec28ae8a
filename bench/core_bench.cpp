// Costs of the engine core: hook dispatch, routine resumes, spawning and destroying.
#include <benchmark/benchmark.h>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/loop/frame_loop.h"
#include "platform/loop/scene_manager.h"
#include "platform/scene/scene.h"

namespace {

using namespace platform;

class Counter : public Component {
 public:
  void OnFrame() override { ++frames; }
  int frames = 0;
};

// Per-call cost of OnFrame over 10,000 trivial components (one frame ticks them all).
void BM_FrameDispatch(benchmark::State& state) {
  Scene scene;
  scene.MakeActive();
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) scene.CreateObject("c").AddComponent<Counter>();
  scene.RunPendingStarts();
  for (auto _ : state) scene.Frame(0.0);
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["ns_per_call"] = benchmark::Counter(
      static_cast<double>(state.iterations() * count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatch)->Arg(10000);

Routine Forever() {
  for (;;) co_yield Wait::NextFrame();
}

// Cost of resuming a routine that waits for the next frame.
void BM_RoutineResume(benchmark::State& state) {
  Scene scene;
  scene.MakeActive();
  Component& host = scene.CreateObject("host").AddComponent<Counter>();
  const int count = 1000;
  for (int i = 0; i < count; ++i) host.StartRoutine(Forever());
  for (auto _ : state) {
    ++Time::Mutable().frameCount;  // frame waits resume only in a later frame
    scene.Routines().ResumeFrame(0.0);
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["ns_per_resume"] = benchmark::Counter(
      static_cast<double>(state.iterations() * count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume);

class FiveComponentTemplate : public SceneTemplate {
 public:
  SceneObject& Build(Scene& scene, Transform* parent) const override {
    SceneObject& root = scene.CreateObject("root", parent);
    for (int i = 0; i < 5; ++i) root.AddComponent<Counter>();
    return root;
  }
};

// Spawning a five-component template and destroying it again (destroy takes effect at frame end).
void BM_SpawnAndDestroy(benchmark::State& state) {
  SceneManager scenes;
  scenes.AddScene("bench", [](Scene&) {});
  scenes.LoadNow(0);
  Scene& scene = *scenes.ActiveScene();
  const FiveComponentTemplate source;
  for (auto _ : state) {
    SceneObject& spawned = scene.Spawn(source, Vec3(1, 0, 1), math::Identity());
    scene.Destroy(spawned);
    scene.EndFrame(0.0);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpawnAndDestroy);

}  // namespace
