/*
 * Builds timed waits as coroutines that add up step lengths until they reach the requested
 * seconds, and hands them to the static routine host.
 */
#include "framework/foundation/time_manager.h"

#include "framework/foundation/static_routine_host.h"
#include "platform/core/time.h"
#include "platform/loop/routine.h"

namespace framework {
namespace {

// Accumulates in single precision on purpose: five 0.02 steps fall just short of 0.1.
platform::Routine FrameTimeWait(float seconds) {
  float t = 0.0f;
  // Tested before the first yield, so zero or negative seconds ends without waiting.
  while (t < seconds) {
    co_yield platform::Wait::NextFrame();
    t = t + platform::Time::DeltaTime();
  }
}

platform::Routine PhysicsTimeWait(float seconds) {
  float t = 0.0f;
  while (t < seconds) {
    co_yield platform::Wait::NextPhysicsStep();
    // At 0.02 a step, a wait of 0.1 seconds needs a sixth step.
    t = t + platform::Time::FixedDeltaTime();
  }
}

}  // namespace

platform::RoutineHandle TimeManager::Wait(float seconds) {
  return StaticRoutineHost::Start(FrameTimeWait(seconds));
}

platform::RoutineHandle TimeManager::WaitFixed(float seconds) {
  return StaticRoutineHost::Start(PhysicsTimeWait(seconds));
}

}  // namespace framework
