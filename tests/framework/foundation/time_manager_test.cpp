/*
 * Checks how many frames or fixed steps TimeManager's waits last, and the life of the scene
 * component that runs them. The tests set the step lengths first, start a wait, then step frames
 * and ask the active scene whether the routine still runs. Waits need no host of their own:
 * StaticRoutineHost is created on demand and goes with its scene.
 */
#include "framework/foundation/time_manager.h"

#include <gtest/gtest.h>

#include "framework/foundation/static_routine_host.h"
#include "support/scene_fixture.h"

namespace framework {
namespace {

class Host : public platform::Component {};

// Suspends until the given wait has ended, then sets done. It keeps references, so the caller's
// variables must outlive the routine.
platform::Routine WaitOn(platform::RoutineHandle wait, int& framesSeen, bool& done) {
  (void)framesSeen;
  co_yield platform::Wait::For(wait);
  done = true;
}

class TimeManagerTest : public testing_support::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    LoadScene([this](platform::Scene& scene) {
      host = &scene.CreateObject("host").AddComponent<Host>();
    });
  }
  // Asks the scene active now, so after a reload a handle from the old scene is looked up in the
  // new one.
  bool Running(platform::RoutineHandle handle) {
    return ActiveScene().Routines().IsRunning(handle);
  }
  Host* host = nullptr;
};

// On paper five steps of 0.02 make 0.1, yet the wait must still run after the fifth and be gone
// after the sixth. A change to how time is added up or compared shows here.
TEST_F(TimeManagerTest, WaitFixedPointOneAtTwoHundredthsEndsAfterTheSixthStep) {
  SetSteps(0.02f, 0.02f);
  platform::RoutineHandle wait = TimeManager::WaitFixed(0.1f);
  for (int step = 1; step <= 5; ++step) {
    StepFrames(1);
    EXPECT_TRUE(Running(wait)) << "step " << step;
  }
  StepFrames(1);
  EXPECT_FALSE(Running(wait));
}

TEST_F(TimeManagerTest, WaitOneSecondAtQuarterFramesEndsOnTheFourthFrame) {
  SetSteps(0.25f, 0.02f);
  platform::RoutineHandle wait = TimeManager::Wait(1.0f);
  int frames = 0;
  bool done = false;
  host->StartRoutine(WaitOn(wait, frames, done));
  StepFrames(3);
  EXPECT_TRUE(Running(wait));
  EXPECT_FALSE(done);
  StepFrames(1);
  EXPECT_FALSE(Running(wait));
  EXPECT_TRUE(done);
}

// No frame is stepped here, so these waits must be over by the time the call returns.
TEST_F(TimeManagerTest, ZeroAndNegativeWaitsEndOnTheirFirstStep) {
  EXPECT_FALSE(Running(TimeManager::Wait(0.0f)));
  EXPECT_FALSE(Running(TimeManager::Wait(-1.0f)));
  EXPECT_FALSE(Running(TimeManager::WaitFixed(0.0f)));
}

TEST_F(TimeManagerTest, HostIsBuiltOnceReusedAndRebuiltAfterReload) {
  TimeManager::Wait(5.0f);
  StaticRoutineHost* host1 = StaticRoutineHost::Registered();
  ASSERT_NE(host1, nullptr);
  const platform::Ref<StaticRoutineHost> firstHost(host1);
  EXPECT_EQ(host1->Name(), "StaticRoutineHost");
  // An unchanged object count after the next wait shows that it used the existing host.
  const size_t objects = ActiveScene().ObjectCount();
  TimeManager::Wait(5.0f);
  EXPECT_EQ(ActiveScene().ObjectCount(), objects);
  platform::RoutineHandle pending = TimeManager::Wait(0.5f);
  scenes_.ReloadActive();
  StepFrames(1);
  EXPECT_FALSE(firstHost);
  // A wait belongs to the scene that runs it, so the reload ends it before its half second is up.
  EXPECT_FALSE(Running(pending));
  StaticRoutineHost::Stop(platform::RoutineHandle{});  // builds a new host first
  EXPECT_FALSE(firstHost == platform::Ref<StaticRoutineHost>(StaticRoutineHost::Registered()));
  EXPECT_TRUE(platform::Ref<StaticRoutineHost>(StaticRoutineHost::Registered()));
}

TEST_F(TimeManagerTest, AHostPlacedInTheSceneIsAdopted) {
  StaticRoutineHost* placed = nullptr;
  LoadScene([&](platform::Scene& scene) {
    placed = &scene.CreateObject("placed").AddComponent<StaticRoutineHost>();
  });
  // The placed component has registered itself by now, so the first wait must use it and not build
  // another.
  TimeManager::Wait(1.0f);
  EXPECT_EQ(StaticRoutineHost::Registered(), placed);
}

}  // namespace
}  // namespace framework
