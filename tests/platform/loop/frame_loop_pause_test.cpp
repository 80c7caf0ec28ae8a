/*
 * Checks what a pause stops and what it leaves running, by counting component hooks and routine
 * steps over a known number of frames. The fixture builds a scene with two components, starts
 * three endless routines with different waits, and runs a few frames so that the counters are
 * moving before a test begins. A test then compares counts taken before the pause with those
 * during and after it. Loading a scene is checked as the other way out of a pause.
 */
#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "platform/loop/routine.h"
#include "platform/scene/scene.h"
#include "support/scene_fixture.h"

namespace platform {
namespace {

struct Counts {
  int physicsSteps = 0, frames = 0, lateFrames = 0, pausedFrames = 0;
};

// Counts every hook it gets.
class Counter : public Component {
 public:
  void OnPhysicsStep() override { ++counts.physicsSteps; }
  void OnFrame() override { ++counts.frames; }
  void OnLateFrame() override { ++counts.lateFrames; }
  void OnPausedFrame() override { ++counts.pausedFrames; }
  Counts counts;
};

// A component that ticks no frame hook: it never hears of paused frames either.
class PhysicsOnly : public Component {
 public:
  void OnPhysicsStep() override {}
  void OnPausedFrame() override { ++pausedFrames; }
  int pausedFrames = 0;
};

// Endless, so its owner's lifetime bounds it. The counter is held by reference and must outlive
// the routine; here it is a member of the fixture.
Routine Count(int& steps, bool physics) {
  for (;;) {
    ++steps;
    if (physics) {
      co_yield Wait::NextPhysicsStep();
    } else {
      co_yield Wait::NextFrame();
    }
  }
}

Routine CountSeconds(int& steps) {
  for (;;) {
    ++steps;
    co_yield Wait::Seconds(0.1f);
  }
}

class FrameLoopPauseTest : public testing_support::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    // The builder runs again when the scene is reloaded, which points both members at the new
    // components instead of the destroyed ones.
    LoadScene([this](Scene& scene) {
      counter = &scene.CreateObject("counter").AddComponent<Counter>();
      physicsOnly = &scene.CreateObject("physics").AddComponent<PhysicsOnly>();
    });
    StepFrames(1);
    counter->StartRoutine(Count(frameSteps, false));
    counter->StartRoutine(Count(physicsSteps, true));
    counter->StartRoutine(CountSeconds(secondSteps));
    StepFrames(6);
  }
  // The pause is set through a static call rather than on the fixture, so it is cleared even when
  // a test fails half way.
  void TearDown() override { Time::SetPaused(false); }

  Counter* counter = nullptr;
  PhysicsOnly* physicsOnly = nullptr;
  int frameSteps = 0, physicsSteps = 0, secondSteps = 0;
};

TEST_F(FrameLoopPauseTest, APausedFrameRunsOnlyThePausedHooks) {
  // A copy, because the component's own counts go on changing.
  const Counts before = counter->counts;
  const int frames = frameSteps, physics = physicsSteps, seconds = secondSteps;
  const double sceneTime = Time::SceneTime();
  const int64_t frameCount = Time::FrameCount();

  Time::SetPaused(true);
  StepFrames(30);
  EXPECT_EQ(counter->counts.frames, before.frames);
  EXPECT_EQ(counter->counts.lateFrames, before.lateFrames);
  EXPECT_EQ(counter->counts.physicsSteps, before.physicsSteps);
  EXPECT_EQ(counter->counts.pausedFrames, 30);
  EXPECT_EQ(physicsOnly->pausedFrames, 0);
  EXPECT_EQ(frameSteps, frames);
  EXPECT_EQ(physicsSteps, physics);
  EXPECT_EQ(secondSteps, seconds);
  EXPECT_EQ(Time::SceneTime(), sceneTime) << "no game time passes";
  EXPECT_EQ(Time::DeltaTime(), 0.0f);
  EXPECT_EQ(Loop().PhysicsStepsLastFrame(), 0);
  EXPECT_EQ(Time::FrameCount(), frameCount + 30) << "frames are still counted (and drawn)";

  Time::SetPaused(false);
  StepFrames(6);
  // Exactly six: the 30 paused frames are not made up for afterwards. The frame routine also goes
  // on, so its wait survived the pause.
  EXPECT_EQ(counter->counts.frames, before.frames + 6);
  EXPECT_EQ(frameSteps, frames + 6);
  // Only growth is asked for, since the number of physics steps in 6 / 60 = 0.1 s depends on the
  // step length.
  EXPECT_GT(physicsSteps, physics);
  EXPECT_GT(counter->counts.physicsSteps, before.physicsSteps);
  EXPECT_NEAR(Time::SceneTime(), sceneTime + 6.0 / 60.0, 1e-6) << "time goes on from where it stood";
}

TEST_F(FrameLoopPauseTest, LoadingASceneEndsThePause) {
  Time::SetPaused(true);
  scenes_.ReloadActive();
  StepFrames(1);
  EXPECT_FALSE(Time::Paused());
  StepFrames(2);
  // Three frames were stepped but the new counter ticked in two of them; it starts from zero,
  // being a new component.
  EXPECT_EQ(counter->counts.frames, 2) << "the fresh scene ticks";
}

}  // namespace
}  // namespace platform
