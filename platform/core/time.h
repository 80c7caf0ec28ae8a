#pragma once

#include <cstdint>

namespace platform {

struct TimeState {
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float fixedDeltaTime = 0.0f;  // the frame loop's physics step, published by the loop
  float timeScale = 1.0f;
  double sceneTime = 0.0;
  int64_t frameCount = 0;
  int targetFrameRate = -1;
  bool inPhysicsStep = false;
  // While paused the loop runs no physics step, tick or routine, and game time stands still.
  bool paused = false;
};

// Game time as the frame loop publishes it. Read-only for components; the loop writes it.
class Time {
 public:
  // Scaled frame step of the current frame; inside a physics step it reads the physics step,
  // so code shared by both ticks sees the step that drives it.
  static float DeltaTime() { return state_.inPhysicsStep ? state_.fixedDeltaTime : state_.deltaTime; }
  static float UnscaledDeltaTime() { return state_.unscaledDeltaTime; }
  // The physics step of the running frame loop (which owns it); 0 before a loop exists.
  static float FixedDeltaTime() { return state_.fixedDeltaTime; }
  static float TimeScale() { return state_.timeScale; }
  // Scaled seconds since the scene started.
  static double SceneTime() { return state_.sceneTime; }
  static int64_t FrameCount() { return state_.frameCount; }
  static int TargetFrameRate() { return state_.targetFrameRate; }
  static bool InPhysicsStep() { return state_.inPhysicsStep; }
  static bool Paused() { return state_.paused; }

  static void SetTimeScale(float scale) { state_.timeScale = scale < 0.0f ? 0.0f : scale; }
  static void SetTargetFrameRate(int fps) { state_.targetFrameRate = fps; }
  // Takes effect from the next frame; loading a scene ends a pause.
  static void SetPaused(bool paused) { state_.paused = paused; }

  // The frame loop's write access.
  static TimeState& Mutable() { return state_; }

 private:
  static inline TimeState state_{};
};

}  // namespace platform
