/*
 * Pins down when routines resume, with small coroutines that record their progress in counters or
 * lists owned by the test. StartRoutine runs a routine up to its first yield, and StepFrames then
 * resumes it whenever its wait is met. The expected numbers therefore include that first step. The
 * tests go through frame, physics, time and routine waits, and then the ways a routine ends: by
 * finishing, by throwing, by being stopped, or with its owner.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/core/time.h"
#include "platform/loop/routine.h"
#include "platform/scene/scene.h"
#include "support/scene_fixture.h"

namespace platform {
namespace {

// Routines need a component as owner; this one adds no behaviour that could disturb the counts.
class Host : public Component {};

class RoutineTest : public testing_support::SceneFixture {
 protected:
  Host* host = nullptr;
  void SetUp() override {
    SceneFixture::SetUp();
    LoadScene([this](Scene& scene) { host = &scene.CreateObject("host").AddComponent<Host>(); });
  }
};

// Yields `frames` times and counts once more after the last wait, so it makes frames + 1 steps: 4
// for an argument of 3.
Routine CountFrames(int& steps, int frames) {
  for (int i = 0; i < frames; ++i) {
    ++steps;
    co_yield Wait::NextFrame();
  }
  ++steps;
}

TEST_F(RoutineTest, FirstStepRunsInsideStartAndLaterStepsOnePerFrame) {
  int steps = 0;
  RoutineHandle handle = host->StartRoutine(CountFrames(steps, 3));
  EXPECT_EQ(steps, 1);
  StepFrames(1);
  EXPECT_EQ(steps, 2);
  StepFrames(5);
  // Two more frames finish it at 4, and the other three change nothing.
  EXPECT_EQ(steps, 4);
  EXPECT_FALSE(ActiveScene().Routines().IsRunning(handle));
}

// Waits before it counts, so the run inside StartRoutine adds nothing and the total equals the
// physics steps taken.
Routine PhysicsCounter(int& steps) {
  for (;;) {
    co_yield Wait::NextPhysicsStep();
    ++steps;
  }
}

TEST_F(RoutineTest, PhysicsWaitResumesAfterEachPhysicsStep) {
  SetSteps(0.05f, 0.02f);  // 0.05 s frames: 2 or 3 steps each
  int steps = 0;
  host->StartRoutine(PhysicsCounter(steps));
  StepFrames(2);
  // Two frames make 0.1 s, and 0.1 / 0.02 = 5; the half step left over from the first frame is
  // carried into the second.
  EXPECT_EQ(steps, 5);
}

Routine SecondsWait(bool& done, float seconds) {
  co_yield Wait::Seconds(seconds);
  done = true;
}

TEST_F(RoutineTest, SecondsWaitUsesScaledTime) {
  SetSteps(0.1f, 0.02f);
  bool done = false;
  host->StartRoutine(SecondsWait(done, 0.35f));
  // Three frames reach 0.3 s, short of 0.35; the fourth reaches 0.4.
  StepFrames(3);
  EXPECT_FALSE(done);
  StepFrames(1);
  EXPECT_TRUE(done);
  bool frozen = false;
  // At scale zero no game time passes, so even a 0.1 s wait is not met in ten frames.
  Time::SetTimeScale(0.0f);
  host->StartRoutine(SecondsWait(frozen, 0.1f));
  StepFrames(10);
  EXPECT_FALSE(frozen);
  Time::SetTimeScale(1.0f);
}

Routine Outer(RoutineHandle inner, std::vector<int>& order) {
  order.push_back(1);
  co_yield Wait::For(inner);
  order.push_back(3);
}

Routine Inner(std::vector<int>& order) {
  co_yield Wait::NextFrame();
  co_yield Wait::NextFrame();
  order.push_back(2);
}

TEST_F(RoutineTest, WaitingOnAnotherRoutineResumesWhenItEnds) {
  std::vector<int> order;
  // Inner has to start first, because Outer needs its handle.
  RoutineHandle inner = host->StartRoutine(Inner(order));
  host->StartRoutine(Outer(inner, order));
  StepFrames(1);
  EXPECT_EQ(order, (std::vector<int>{1}));
  StepFrames(1);
  // The waiter resumes in the same frame in which Inner ends, not one later.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// A routine on another object waits on one of `host`'s. Stopping that one by its handle lets
// the waiter go on; a teardown of its owner (destroyed or deactivated) stops it without
// finishing, and the waiter is not resumed.
TEST_F(RoutineTest, OnlyARoutineThatEndsOrIsStoppedByHandleResumesItsWaiters) {
  enum class End { Handle, Destroyed, Deactivated };
  struct Case {
    const char* name;
    End end;
    // A 2 would mean that Inner ran to its end, a 3 that the waiter resumed.
    std::vector<int> order;
  };
  const std::vector<Case> cases = {{"stopped by its handle", End::Handle, {1, 3}},
                                   {"owner destroyed", End::Destroyed, {1}},
                                   {"owner deactivated", End::Deactivated, {1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Host& owner = ActiveScene().CreateObject("owner").AddComponent<Host>();
    std::vector<int> order;
    const RoutineHandle inner = owner.StartRoutine(Inner(order));
    host->StartRoutine(Outer(inner, order));
    switch (c.end) {
      case End::Handle: owner.StopRoutine(inner); break;
      case End::Destroyed: ActiveScene().Destroy(owner.GetSceneObject()); break;
      case End::Deactivated: owner.GetSceneObject().SetActive(false); break;
    }
    // Longer than the two frames Inner needs, so a missing 2 or 3 is not just late.
    StepFrames(4);
    EXPECT_EQ(order, c.order);
  }
}

Routine Thrower(int& steps) {
  ++steps;
  co_yield Wait::NextFrame();
  throw std::runtime_error("routine broke");
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndIsLogged) {
  int steps = 0, other = 0;
  RoutineHandle bad = host->StartRoutine(Thrower(steps));
  host->StartRoutine(CountFrames(other, 5));
  StepFrames(2);
  EXPECT_FALSE(ActiveScene().Routines().IsRunning(bad));
  ASSERT_EQ(log_.Errors().size(), 1u);
  EXPECT_NE(log_.Errors()[0].find("routine broke"), std::string::npos);
  // One step at the start and one in each of two frames: the throw did not disturb the other
  // routine.
  EXPECT_EQ(other, 3);
}

// Takes the routine by value, so the coroutine keeps it alive between frames; a reference to the
// temporary passed in would dangle once the starting statement ends.
Routine Driver(Routine inner, int& driverSteps) {
  // Steps a wrapped routine by hand and re-yields its waits.
  while (inner.Step()) {
    ++driverSteps;
    co_yield inner.Current();
  }
}

TEST_F(RoutineTest, ARoutineCanBeSteppedOneYieldAtATimeByAnother) {
  int steps = 0, driverSteps = 0;
  host->StartRoutine(Driver(CountFrames(steps, 2), driverSteps));
  EXPECT_EQ(steps, 1);
  StepFrames(3);
  EXPECT_EQ(steps, 3);
  // CountFrames(2) makes three steps but only two yields. The last Step runs to the end and
  // returns false, so it is not counted here.
  EXPECT_EQ(driverSteps, 2);
}

TEST_F(RoutineTest, StoppedAndDestroyedOwnersEndTheirRoutines) {
  int steps = 0;
  RoutineHandle handle = host->StartRoutine(CountFrames(steps, 100));
  StepFrames(2);
  host->StopRoutine(handle);
  StepFrames(2);
  EXPECT_EQ(steps, 3);
  int more = 0;
  host->StartRoutine(CountFrames(more, 100));
  ActiveScene().Destroy(host->GetSceneObject());
  StepFrames(3);
  // One step at the start and one in the first frame after Destroy: the owner's removal is not
  // immediate, and the routine can still run once before it.
  EXPECT_EQ(more, 2);
  EXPECT_EQ(ActiveScene().Routines().RunningCount(), 0u);
}

// The handle comes by reference because the first step runs inside StartRoutine, before the caller
// has assigned it. It may only be read after the first yield.
Routine StopsItself(Component& owner, RoutineHandle& self, int& steps) {
  ++steps;
  co_yield Wait::NextFrame();
  owner.StopRoutine(self);
  ++steps;
  co_yield Wait::NextFrame();
  ++steps;
}

TEST_F(RoutineTest, ARoutineMayStopItselfWhileRunning) {
  int steps = 0;
  RoutineHandle self;
  self = host->StartRoutine(StopsItself(*host, self, steps));
  StepFrames(3);
  // The stop does not cut the running step short: the body goes on to its next yield, making 2,
  // and is never resumed for the third.
  EXPECT_EQ(steps, 2);
  EXPECT_FALSE(ActiveScene().Routines().IsRunning(self));
}

TEST_F(RoutineTest, PhysicsStepsAreCappedPerFrame) {
  SetSteps(10.0f, 0.02f);
  int steps = 0;
  host->StartRoutine(PhysicsCounter(steps));
  StepFrames(1);
  // 10 / 0.02 would ask for 500 steps.
  EXPECT_EQ(steps, 64);  // the fixture's cap
}

}  // namespace
}  // namespace platform
