#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/math.h"
#include "platform/render/components/animation_controller.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/ref.h"

namespace framework {
class TouchJoystick;
}
namespace platform {
class CharacterCapsule;
class Transform;
}  // namespace platform

namespace game {

class CharacterMovement;

// The player's control layer: forwards the on-screen joystick to the movement, eases the
// movement's walking speed toward a target, turns the model toward the stick, switches movement
// and capsule with one flag and drives the model's "WalkingSpeed". Works in every match phase.
class PlayerController : public platform::Component {
 public:
  static constexpr const char* kTypeName = "PlayerController";
  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& visitor) override;
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDisable() override;
  void OnDestroy() override;

  bool Controllable() const { return controllable; }
  void SetControllable(bool value) { controllable = value; }
  float Acceleration() const { return acceleration; }
  void SetAcceleration(float value) { acceleration = value; }

  // Joystick listener: stores the report and hands it to the movement.
  void OnInput(const platform::Vec2& report);
  // Fires the animation trigger `state` unless it is the one fired last.
  void SetAnimationState(const std::string& state);
  // Places the root at `position` at once, physics included.
  void Move(const platform::Vec3& position);
  // Back to where the player started, model levelled, object active.
  void ResetPosition();

  const platform::Vec2& LastInput() const { return input; }
  const platform::Vec3& SpawnPosition() const { return spawnPosition; }

  // Editor-set fields.
  float walkSpeed = 0.0f;  // caps a positive maxSpeed
  float maxSpeed = -1.0f;  // target of the walking-speed easing
  bool controllable = false;
  platform::Ref<platform::AnimationController> animator;  // may be absent
  float animationAdjust = 1.0f;                           // kept for files; read by nothing
  platform::Ref<platform::Transform> character;           // the model turned toward the stick
  platform::Ref<platform::Transform> ragdollTemplate;     // kept for files; read by nothing
  float speedSmoothing = 0.2f;                            // seconds

 private:
  static constexpr float kTurnFraction = 0.3f;
  static constexpr const char* kWalkingSpeedParameter = "WalkingSpeed";

  void ProcessCharacterMovement();
  void ProcessCharacterRotation();
  void StopListening();

  platform::CharacterCapsule* controller = nullptr;
  CharacterMovement* movement = nullptr;
  std::optional<std::string> animationState;
  platform::Vec3 spawnPosition{0.0f};
  float acceleration = 0.0f;
  float speedVelocity = 0.0f;
  platform::Vec2 input{0.0f};
  platform::Vec3 direction{0.0f};
  int32_t obstacleLayer = 0;
  // The joystick event this component listens to, so the listener can be removed with it.
  platform::Ref<framework::TouchJoystick> joystick_;
  platform::Event<platform::Vec2>::ListenerId listenerId_ = 0;
  platform::AnimationController::ParameterId walkingSpeedId_;
};

}  // namespace game
