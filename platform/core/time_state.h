#pragma once

#include <cstdint>

namespace platform {

// Game time as the frame loop last published it.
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

}  // namespace platform
