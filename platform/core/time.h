#pragma once

#include <cstdint>

#include "platform/core/engine_context.h"

namespace platform {

// Game time as the frame loop publishes it. Read-only for components; the loop writes it.
class Time {
 public:
  // Scaled frame step of the current frame; inside a physics step it reads the physics step,
  // so code shared by both ticks sees the step that drives it.
  static float DeltaTime() {
    const TimeState& time = State();
    return time.inPhysicsStep ? time.fixedDeltaTime : time.deltaTime;
  }
  static float UnscaledDeltaTime() { return State().unscaledDeltaTime; }
  // The physics step of the running frame loop (which owns it); 0 before a loop exists.
  static float FixedDeltaTime() { return State().fixedDeltaTime; }
  static float TimeScale() { return State().timeScale; }
  // Scaled seconds since the scene started.
  static double SceneTime() { return State().sceneTime; }
  static int64_t FrameCount() { return State().frameCount; }
  static int TargetFrameRate() { return State().targetFrameRate; }
  static bool InPhysicsStep() { return State().inPhysicsStep; }
  static bool Paused() { return State().paused; }

  static void SetTimeScale(float scale) { State().timeScale = scale < 0.0f ? 0.0f : scale; }
  static void SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
  // Takes effect from the next frame; loading a scene ends a pause.
  static void SetPaused(bool paused) { State().paused = paused; }

  // The frame loop's write access.
  static TimeState& Mutable() { return State(); }

 private:
  static TimeState& State() { return EngineContext::Current().time; }
};

}  // namespace platform
