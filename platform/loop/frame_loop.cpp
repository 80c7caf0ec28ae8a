/*
 * Drives one scene frame by frame, turning uneven real time into fixed physics steps. Time is
 * updated first, so the latch, the observer and the scene's hooks all see the new frame's values.
 */
#include "platform/loop/frame_loop.h"

#include "platform/core/time.h"
#include "platform/input/input.h"

namespace platform {

FrameLoop::FrameLoop(SceneManager& scenes, FrameLoopSettings settings)
    : scenes_(scenes), settings_(settings) {
  Time::Mutable().fixedDeltaTime = settings_.physicsStep;
  Time::SetPaused(false);  // a new loop starts running
}

void FrameLoop::RunFrame(float unscaledDelta) {
  TimeState& time = Time::Mutable();
  // Read once, so a pause or resume during the frame takes effect in the next one.
  const bool paused = time.paused;
  time.fixedDeltaTime = settings_.physicsStep;  // Time reports the step of the loop that runs
  time.unscaledDeltaTime = unscaledDelta;
  time.deltaTime = paused ? 0.0f : unscaledDelta * time.timeScale;
  time.sceneTime += time.deltaTime;
  ++time.frameCount;

  if (inputLatch_) inputLatch_();
  Input::Latch();
  if (observer_) observer_->AfterLatch();
  Scene* scene = scenes_.ActiveScene();
  if (scene && paused) {
    physicsStepsLastFrame_ = 0;
    scene->PausedFrame();
  } else if (scene) {
    scene->RunPendingStarts();

    accumulator_ += time.deltaTime;
    physicsStepsLastFrame_ = 0;
    const double step = settings_.physicsStep;
    // A small tolerance keeps 0.02 s frames from losing a step to rounding.
    while (step > 0.0 && accumulator_ + 1e-9 >= step) {
      // At the limit the backlog is dropped. With a 0.02 s step and a limit of 8, a 0.5 s frame
      // simulates 0.16 s and discards the rest, though sceneTime has advanced in full.
      if (physicsStepsLastFrame_ >= settings_.maxPhysicsStepsPerFrame) {
        accumulator_ = 0.0;
        break;
      }
      time.inPhysicsStep = true;
      scene->PhysicsStep(settings_.physicsStep);
      time.inPhysicsStep = false;
      // The remainder carries over: a 0.05 s frame runs two steps and leaves 0.01 s.
      accumulator_ -= step;
      ++physicsStepsLastFrame_;
    }

    scene->Frame(time.sceneTime);
    scene->LateFrame();
    scene->EndFrame(time.sceneTime);
  }
  if (observer_) observer_->AfterFrame();
  if (scenes_.HasPendingLoad()) {
    // Time left over from the old scene must not become steps in the new one.
    accumulator_ = 0.0;
    time.paused = false;  // a fresh scene starts running
    scenes_.PerformPendingLoad();
  }
}

void FrameLoop::RunFrames(int count, float unscaledDelta) {
  for (int i = 0; i < count; ++i) RunFrame(unscaledDelta);
}

void FrameLoop::RunSeconds(float seconds, float unscaledDelta) {
  double elapsed = 0.0;
  // Whole frames only, so 0.05 s in frames of 0.02 s runs three.
  while (elapsed + 1e-9 < seconds) {
    RunFrame(unscaledDelta);
    elapsed += unscaledDelta;
  }
}

}  // namespace platform
