/*
 * Passes joystick reports to CharacterMovement as they arrive and does the rest once a frame: it
 * applies the controllable flag, eases the walking speed, turns the model and then feeds the
 * animator. The capsule and the movement are looked up in OnCreate and may be missing, so their
 * uses check for null. The listener added in OnStart captures this object, which is why OnDestroy
 * has to remove it.
 */
#include "game/characters/player_controller.h"

#include <algorithm>

#include "framework/input/touch_joystick.h"
#include "game/characters/character_movement.h"
#include "platform/assets/field_visitor.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/components/character_capsule.h"
#include "platform/physics/components/physics.h"
#include "platform/render/components/animation_controller.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace game {

using platform::Vec2;
using platform::Vec3;
namespace math = platform::math;

void PlayerController::Fields(platform::FieldVisitor& visitor) {
  using platform::Field;
  Field(visitor, "walkSpeed", walkSpeed);
  Field(visitor, "maxSpeed", maxSpeed);
  Field(visitor, "controllable", controllable);
  Field(visitor, "animator", animator);
  Field(visitor, "animationAdjust", animationAdjust);
  Field(visitor, "character", character);
  Field(visitor, "ragdollTemplate", ragdollTemplate);
  Field(visitor, "speedSmoothing", speedSmoothing);
}

void PlayerController::OnCreate() {
  controller = GetComponent<platform::CharacterCapsule>();
  movement = GetComponent<CharacterMovement>();
  obstacleLayer = platform::Layers::NameToLayer("Obstacle");
}

void PlayerController::OnStart() {
  // Stored before the joystick check, so ResetPosition has its target even when no joystick
  // exists.
  spawnPosition = GetTransform().Position();
  framework::TouchJoystick* stick = framework::TouchJoystick::Instance();
  if (!stick) {
    platform::Log::Error("PlayerController on '" + Name() +
                         "' found no TouchJoystick to listen to");
    return;
  }
  joystick_ = platform::Ref<framework::TouchJoystick>(stick);
  listenerId_ = stick->onInput.AddListener([this](Vec2 report) { OnInput(report); });
}

void PlayerController::OnInput(const Vec2& report) {
  input = report;
  if (movement) movement->SetInput(report);
}

void PlayerController::OnFrame() {
  // Reapplied every frame, so the flag overrides any other enabling or disabling of these two
  // components.
  if (movement) movement->SetEnabled(controllable);
  if (controller) controller->SetEnabled(controllable);
  ProcessCharacterMovement();
  ProcessCharacterRotation();
  if (platform::AnimationController* model = animator.Live()) {
    // While controllable, this is the length of the capsule's whole velocity, vertical part
    // included. Otherwise it is computed: acceleration 0.5 and maxSpeed 4 give 2.
    const float speed = controllable ? (controller ? glm::length(controller->Velocity()) : 0.0f)
                                     : acceleration * maxSpeed;
    model->SetFloat(walkingSpeedId_, kWalkingSpeedParameter, speed);
  }
}

void PlayerController::ProcessCharacterMovement() {
  // The cap overwrites the field: maxSpeed 8 with walkSpeed 6 becomes 6 and stays 6 if walkSpeed
  // rises later. Zero and negative targets skip it.
  if (maxSpeed > 0.0f) maxSpeed = std::min(walkSpeed, maxSpeed);
  if (!movement) return;
  movement->SetWalkSpeed(math::SmoothDamp(movement->WalkSpeed(), maxSpeed, speedVelocity,
                                          speedSmoothing, platform::Time::DeltaTime()));
}

void PlayerController::ProcessCharacterRotation() {
  if (input.x * input.x + input.y * input.y < 1e-10f) return;
  direction = Vec3(input.x, 0.0f, input.y);
  platform::Transform* model = character.Get();
  if (!model) return;
  // CharacterMovement turns its own `character` by the same fraction per physics step, so a model
  // referenced by both gets both turns.
  model->SetLocalRotation(
      math::Nlerp(model->LocalRotation(), math::LookRotation(direction, math::kUp), kTurnFraction));
}

void PlayerController::SetAnimationState(const std::string& state) {
  if (animationState && *animationState == state) return;
  // Recorded even when no animator is live, so repeating the same state still does nothing.
  animationState = state;
  if (platform::AnimationController* model = animator.Live()) model->SetTrigger(state);
}

void PlayerController::OnDisable() {
  // Forgetting the last trigger lets the next SetAnimationState fire whatever it is given.
  animationState.reset();
}

void PlayerController::Move(const Vec3& position) {
  GetTransform().SetPosition(position);
  // Physics would otherwise keep working from the old place until its next sync.
  platform::Physics::SyncTransforms();
}

void PlayerController::ResetPosition() {
  // Moving comes before activation, so an inactive player reappears already at its spawn point.
  Move(spawnPosition);
  if (platform::Transform* model = character.Get()) model->SetRotation(math::Identity());
  GetSceneObject().SetActive(true);
}

void PlayerController::OnDestroy() { StopListening(); }

void PlayerController::StopListening() {
  // The joystick may be destroyed first, and then there is no event left to unsubscribe from.
  // Clearing the reference makes a second call harmless.
  if (framework::TouchJoystick* stick = joystick_.Live())
    stick->onInput.RemoveListener(listenerId_);
  joystick_ = nullptr;
  listenerId_ = 0;
}

}  // namespace game
