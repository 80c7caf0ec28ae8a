/*
 * Turns a character's animation parameters into one rigid matrix, without moving separate limbs.
 * Read gathers the controller's values into PoseParameters and Compute picks the pose from them
 * alone, so equal parameters give equal poses. Falling is tested first, then hovering, then
 * walking.
 */
#include "game/presentation/character_pose.h"

#include <algorithm>
#include <cmath>

#include "platform/render/components/animation_controller.h"

namespace game {
namespace {

using platform::AnimationController;
using platform::kDegToRad;
using platform::kPi;
using platform::Mat4;
using platform::Vec3;
namespace math = platform::math;

// Walking faster than this sways fully.
constexpr float kFullSwaySpeed = 4.0f;

float SmoothStep(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // The curve is flat at both ends, so motion starts and stops gently: 0.25 gives about 0.16 and
  // 0.5 gives 0.5.
  return t * t * (3.0f - 2.0f * t);
}

Mat4 Pose(const Vec3& offset, float leanDegrees, float rollDegrees) {
  // Lean turns the head toward +z (the model's front), roll tips it sideways.
  return glm::translate(Mat4(1.0f), offset) *
         glm::rotate(Mat4(1.0f), leanDegrees * kDegToRad, math::kRight) *
         glm::rotate(Mat4(1.0f), rollDegrees * kDegToRad, math::kForward);
}

}  // namespace

PoseParameters CharacterPose::Read(const AnimationController& controller, float timeSeconds, float phase) {
  PoseParameters parameters;
  // Either parameter can carry the speed; the larger one counts.
  parameters.walkSpeed = std::max(controller.GetFloat("speed"), controller.GetFloat("WalkingSpeed"));
  parameters.jet = controller.GetBool("jet");
  if (const AnimationController::Parameter* fall = controller.Find("fall");
      fall && fall->type == AnimationController::ParameterType::Trigger && fall->triggerCount > 0) {
    parameters.fallen = true;
    parameters.fallAge = fall->triggerAge;
  }
  parameters.timeSeconds = timeSeconds;
  parameters.phase = phase;
  return parameters;
}

Mat4 CharacterPose::Of(const AnimationController& controller, float timeSeconds, float phase) {
  return Compute(Read(controller, timeSeconds, phase));
}

Mat4 CharacterPose::Compute(const PoseParameters& p) {
  if (p.fallen) {
    // Halfway through, at 0.225 s, the lean is 41 degrees. Past kFallSeconds the clamp in
    // SmoothStep holds it at 82.
    return Pose(Vec3(0.0f), kFallDegrees * SmoothStep(p.fallAge / kFallSeconds), 0.0f);
  }
  const float sway = std::clamp(p.walkSpeed / kFullSwaySpeed, 0.0f, 1.0f);
  const float t = p.timeSeconds;
  if (p.jet) {
    const float bob = 0.06f * std::sin(2.0f * kPi * 0.9f * t + p.phase);
    // Half the bob's frequency, so the body tips once to each side over two bobs.
    const float roll = 3.0f * std::sin(2.0f * kPi * 0.45f * t + p.phase);
    return Pose(Vec3(0.0f, bob, 0.0f), 10.0f + 6.0f * sway, roll);
  }
  if (sway <= 0.0f) return Mat4(1.0f);
  const float step = 2.0f * kPi * (1.2f + 1.3f * sway) * t + p.phase;
  // The absolute value makes the body rise twice per sway cycle, once for each side. At speed 2,
  // sway is 0.5, so the bob peaks at 0.025 and the roll at 3.5 degrees.
  const float bob = 0.05f * sway * std::fabs(std::sin(step));
  return Pose(Vec3(0.0f, bob, 0.0f), 6.0f * sway, 7.0f * sway * std::sin(step));
}

}  // namespace game
