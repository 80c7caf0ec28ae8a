// After warm-up, ticking components and resuming routines allocates nothing.
#include <gtest/gtest.h>

#include <string>

#include "allocation_counter.h"
#include "platform/loop/frame_loop.h"
#include "platform/loop/scene_manager.h"
#include "platform/core/scoped_engine_context.h"
#include "platform/scene/scene.h"

namespace {

using namespace platform;

// Keeps the compiler from eliding a new/delete pair.
void KeepAlive(int* value) { asm volatile("" : : "r"(value) : "memory"); }

class Ticker : public Component {
 public:
  void OnStart() override { StartRoutine(Pulse()); }
  void OnPhysicsStep() override { GetTransform().SetPosition(GetTransform().Position() + Vec3(0.01f)); }
  void OnFrame() override { ++frames; }
  // Never finishes, so the routine started in OnStart is resumed over and over, passing through
  // all three kinds of wait, and no new one is created.
  Routine Pulse() {
    for (;;) {
      co_yield Wait::NextPhysicsStep();
      co_yield Wait::Seconds(0.05f);
      co_yield Wait::NextFrame();
    }
  }
  int frames = 0;
};

TEST(EngineAllocations, SteadyFramesAllocateNothing) {
  SceneManager scenes;
  scenes.AddScene("alloc", [](Scene& scene) {
    for (int i = 0; i < 100; ++i) {
      SceneObject& object = scene.CreateObject("ticker");
      object.AddComponent<Ticker>();
      scene.CreateObject("child", &object.GetTransform());
    }
  });
  scenes.LoadNow(0);
  FrameLoop loop(scenes);
  // Two simulated seconds. A round of the routine waits 0.05 s, about three frames, plus its two
  // other waits, so each ticker goes through many rounds before counting starts.
  loop.RunFrames(120, 1.0f / 60.0f);  // warm-up: every list has reached its size
  alloc_test::AllocationWindow window;
  loop.RunFrames(600, 1.0f / 60.0f);
  EXPECT_EQ(window.Allocations(), 0u);
}

}  // namespace

namespace {

// Guards the test above: its zero would mean nothing if the counting operators were not in use.
TEST(EngineAllocations, TheCounterSeesAHeapAllocation) {
  alloc_test::AllocationWindow window;
  auto* value = new int(3);
  // Without this the compiler may drop the new and delete together, and the count would be 0.
  KeepAlive(value);
  delete value;
  EXPECT_EQ(window.Allocations(), 1u);
}

// A match's objects carry the same names scene after scene: the next scene of the engine context
// keeps them without allocating again.
TEST(EngineAllocations, ANameAnEndedSceneKeptIsKeptAgainWithoutAllocating) {
  platform::ScopedEngineContext context;
  { platform::Scene("first").CreateObject("gallon"); }
  platform::Scene second("second");
  std::string name = "gallon";
  alloc_test::AllocationWindow window;
  const std::string& kept = second.KeepName(std::move(name));
  EXPECT_EQ(window.Allocations(), 0u);
  EXPECT_EQ(kept, "gallon");
}

}  // namespace

