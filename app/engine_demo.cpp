/*
 * Runs three objects for two simulated seconds and prints where they ended, which takes scene
 * loading, routines and physics steps through their paths together. Each object's routine picks a
 * new target while its physics step moves it toward the latest one.
 */
#include "app/engine_demo.h"

#include <cstdio>

#include "platform/core/random.h"
#include "platform/loop/frame_loop.h"
#include "platform/loop/scene_manager.h"
#include "platform/scene/scene.h"

namespace app {
namespace {

using namespace platform;

// Wanders toward random points and counts its physics steps.
class Wanderer : public Component {
 public:
  void OnStart() override { StartRoutine(PickTargets()); }
  void OnPhysicsStep() override {
    ++steps;
    GetTransform().SetPosition(math::MoveTowards(GetTransform().Position(), target, 0.1f));
  }
  // Endless by design: each co_yield hands control back for half a second, and without it the loop
  // would never return.
  Routine PickTargets() {
    for (;;) {
      target = Vec3(Random::Shared().Range(-5.0f, 5.0f), 0.0f, Random::Shared().Range(-5.0f, 5.0f));
      co_yield Wait::Seconds(0.5f);
    }
  }
  Vec3 target{0.0f};
  int steps = 0;
};

}  // namespace

int RunEngineDemo() {
  std::printf("hexgrove: the match is not part of this build yet; running the engine on its own.\n");
  // Seeded before the load, because the routines draw their targets from this shared generator.
  Random::Shared().Seed(7);
  SceneManager scenes;
  scenes.AddScene("demo", [](Scene& scene) {
    for (int i = 0; i < 3; ++i) scene.CreateObject("wanderer " + std::to_string(i)).AddComponent<Wanderer>();
  });
  scenes.LoadNow(0);
  FrameLoop loop(scenes);
  loop.RunSeconds(2.0f, 1.0f / 60.0f);
  // Each root is expected to carry a Wanderer, which holds because the scene function above
  // creates nothing else.
  for (SceneObject* object : scenes.ActiveScene()->Roots()) {
    const Vec3 p = object->GetTransform().Position();
    std::printf("  %s at (%.2f, %.2f) after %d physics steps\n", object->Name().c_str(), p.x, p.z,
                object->GetComponent<Wanderer>()->steps);
  }
  return 0;
}

}  // namespace app
