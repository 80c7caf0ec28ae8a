#pragma once

#include <functional>

#include "platform/loop/frame_loop_settings.h"
#include "platform/loop/frame_observer.h"
#include "platform/loop/scene_manager.h"

namespace platform {

// One frame of the engine, in this order: input latch, first activations, physics steps from
// the accumulator, frame ticks and frame routines, late-frame ticks, deferred destroys, then a
// pending scene load. While Time::Paused() a frame latches input and runs only the paused-frame
// hooks (and a pending scene load, which ends the pause): no game time passes. The loop owns the
// physics step and publishes it to Time::FixedDeltaTime().
class FrameLoop {
 public:
  explicit FrameLoop(SceneManager& scenes, FrameLoopSettings settings = {});

  // Called at the start of every frame, just before the input is latched (scripted input sets its
  // state here).
  void SetInputLatch(std::function<void()> latch) { inputLatch_ = std::move(latch); }
  // One observer of the frames (not owned; nullptr removes it).
  void SetObserver(FrameObserver* observer) { observer_ = observer; }

  // Runs one frame of `unscaledDelta` seconds of real time.
  void RunFrame(float unscaledDelta);
  void RunFrames(int count, float unscaledDelta);
  // Runs frames of `unscaledDelta` until `seconds` of real time passed.
  void RunSeconds(float seconds, float unscaledDelta);

  int PhysicsStepsLastFrame() const { return physicsStepsLastFrame_; }
  const FrameLoopSettings& Settings() const { return settings_; }

 private:
  SceneManager& scenes_;
  FrameLoopSettings settings_;
  std::function<void()> inputLatch_;
  FrameObserver* observer_ = nullptr;
  double accumulator_ = 0.0;
  int physicsStepsLastFrame_ = 0;
};

}  // namespace platform
