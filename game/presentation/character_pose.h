#pragma once

#include "platform/core/math.h"

namespace platform {
class AnimationController;
}

namespace game {

// What the procedural character animation reads from a model's controller.
struct PoseParameters {
  float walkSpeed = 0.0f;   // horizontal speed, units per second ("speed" / "WalkingSpeed")
  bool jet = false;         // hovering on the water jet ("jet")
  bool fallen = false;      // the "fall" trigger has fired
  float fallAge = 0.0f;     // seconds since it fired
  float timeSeconds = 0.0f;
  float phase = 0.0f;       // radians, so that characters side by side do not move in step
};

// A modest rigid pose for a character model, in the model's own space with the pivot at its
// feet: a side-to-side sway and bob while walking, a forward lean and slow bob while hovering,
// and a fall onto its face once "fall" fired (that pose wins over the others).
class CharacterPose {
 public:
  static constexpr float kFallSeconds = 0.45f;
  static constexpr float kFallDegrees = 82.0f;

  static PoseParameters Read(const platform::AnimationController& controller, float timeSeconds, float phase);
  static platform::Mat4 Compute(const PoseParameters& parameters);
  // Read then Compute: the scene view's model pose for a character's controller.
  static platform::Mat4 Of(const platform::AnimationController& controller, float timeSeconds, float phase);
};

}  // namespace game
