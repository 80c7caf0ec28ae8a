// Cost of advancing running animations by one physics step.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "framework/tween/animate.h"
#include "platform/core/time.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/ui/components/panel.h"

namespace {

using framework::Tween::Animate;
using framework::Tween::AnimationType;
using framework::Tween::Easing;
using framework::Tween::Task;

constexpr int kAnimations = 1000;
constexpr float kForever = 1.0e9f;  // long enough that no animation ends while measured

enum class Kind { MoveY, Move, PanelOpacity };

// Starts kAnimations animations of one kind on objects of their own and runs them up to their
// first physics-step wait.
std::vector<std::shared_ptr<Task>> StartAnimations(platform::Scene& scene, Kind kind) {
  std::vector<std::shared_ptr<Task>> tasks;
  tasks.reserve(kAnimations);
  for (int i = 0; i < kAnimations; ++i) {
    platform::SceneObject& object = scene.CreateObject("animated");
    switch (kind) {
      case Kind::MoveY:
        tasks.push_back(
            Animate::MoveY(object.GetTransform(), 10.0f, kForever, Easing::Type::BounceOut));
        break;
      case Kind::Move:
        tasks.push_back(Animate::Transform(object.GetTransform(), AnimationType::Transform::Move,
                                           platform::Vec3{0.0f}, platform::Vec3{5.0f, 1.0f, 2.0f},
                                           kForever, Easing::Type::CubicInOut));
        break;
      case Kind::PanelOpacity:
        tasks.push_back(Animate::Opacity(object.AddComponent<platform::Panel>(), 0.0f, kForever,
                                         Easing::Type::Linear));
        break;
    }
  }
  ++platform::Time::Mutable().frameCount;  // the next frame: each driver's first advance
  scene.Routines().ResumeFrame(0.0);
  return tasks;
}

// All kAnimations animations advanced once: what one physics step costs them (the time column).
void BM_AdvanceAnimationsOnePhysicsStep(benchmark::State& state) {
  platform::Time::Mutable().fixedDeltaTime = 0.02f;  // as a frame loop would publish it
  platform::Scene scene;
  scene.MakeActive();
  const auto tasks = StartAnimations(scene, static_cast<Kind>(state.range(0)));
  for (auto _ : state) scene.Routines().ResumeAfterPhysicsStep();
  state.counters["ns_per_animation"] = benchmark::Counter(
      static_cast<double>(state.iterations() * kAnimations),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  static const char* const kLabels[] = {"MoveY", "Transform Move", "panel Opacity"};
  state.SetLabel(kLabels[state.range(0)]);
}
BENCHMARK(BM_AdvanceAnimationsOnePhysicsStep)->DenseRange(0, 2);

// The same inside a whole scene physics step (hook dispatch over the animated objects included).
void BM_ScenePhysicsStepWithAnimations(benchmark::State& state) {
  platform::Time::Mutable().fixedDeltaTime = 0.02f;  // as a frame loop would publish it
  platform::Scene scene;
  scene.MakeActive();
  const auto tasks = StartAnimations(scene, Kind::MoveY);
  scene.RunPendingStarts();
  for (auto _ : state) scene.PhysicsStep(0.02f);
}
BENCHMARK(BM_ScenePhysicsStepWithAnimations);

}  // namespace
