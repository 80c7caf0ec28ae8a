#pragma once

#include <cstdint>

#include "platform/core/math.h"
#include "platform/physics/components/physics.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {
class CharacterCapsule;
class Transform;
}  // namespace platform

namespace game {

class WaterJet;

// The player's movement model. Each frame it reads the joystick; each physics step it works out a
// velocity (walk or run, slide on steep or "Slide"-tagged ground, jump, fall, steer in the air),
// moves the character capsule on the same object by it and turns the visible model toward the
// steering direction. It acts only while the match is being played. While the jet is on gravity
// is off and the ground rules apply, so flying steers exactly like walking.
class CharacterMovement : public platform::Component {
 public:
  static constexpr const char* kTypeName = "CharacterMovement";
  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& visitor) override;
  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnCapsuleHit(const platform::CapsuleHit& hit) override;

  float WalkSpeed() const { return m_WalkSpeed; }
  void SetWalkSpeed(float speed) { m_WalkSpeed = speed; }
  // Length of the horizontal part of the velocity, units per second.
  float CurrentMovement() const;
  // Replaces the steering input (x = right, y = forward, in the root's frame).
  void SetInput(const platform::Vec2& input) { m_Input = input; }
  // Called when a fall longer than m_FallingThreshold ends; does nothing itself.
  virtual void OnFell(float fallDistance);

  // Run-time state, read by tests and diagnostics.
  const platform::Vec2& Input() const { return m_Input; }
  const platform::Vec3& MoveDirection() const { return m_MoveDirection; }
  bool Grounded() const { return m_Grounded; }
  bool Falling() const { return m_Falling; }
  float Speed() const { return m_Speed; }
  float Gravity() const { return m_Gravity; }
  float FallStartLevel() const { return m_FallStartLevel; }
  bool PlayerControl() const { return m_PlayerControl; }
  int32_t JumpTimer() const { return m_JumpTimer; }
  const platform::RaycastHit& GroundHit() const { return m_Hit; }

  // Editor-set fields (speeds in units per second).
  float m_WalkSpeed = 6.0f;
  float m_RunSpeed = 11.0f;
  bool m_LimitDiagonalSpeed = true;  // scale two-axis steering so diagonals are not faster
  bool m_ToggleRun = false;          // "Run" toggles running; otherwise Left Shift is held to run
  float m_JumpSpeed = 8.0f;
  float m_Gravity = 20.0f;           // units/s²; rewritten every physics step from the jet
  float m_FallingThreshold = 10.0f;  // units a fall must exceed to call OnFell; infinity disables
  bool m_SlideWhenOverSlopeLimit = false;
  bool m_SlideOnTaggedObjects = false;  // slide on any collider tagged "Slide"
  float m_SlideSpeed = 12.0f;
  bool m_AirControl = false;
  float m_AntiBumpFactor = 0.75f;    // downward push on the ground, scaled by the speed
  int32_t m_AntiBunnyHopFactor = 1;  // ground steps with Jump up needed before the next jump
  platform::Ref<platform::Transform> character;  // the visible model
  platform::Ref<WaterJet> waterJet;

 private:
  static constexpr float kDiagonalFactor = 0.7071f;
  static constexpr float kGroundGravity = 20.0f;
  static constexpr float kTurnFraction = 0.3f;

  bool JetActive() const;
  void GroundStep(float x, float z, float diagonal);
  void AirStep(float x, float z, float diagonal);
  void ProbeGround();
  bool ShouldSlide() const;
  void ProcessCharacterRotation();

  platform::Vec2 m_Input{0.0f};
  platform::Vec3 m_MoveDirection{0.0f};
  bool m_Grounded = false;
  platform::CharacterCapsule* m_Controller = nullptr;
  platform::Transform* m_Transform = nullptr;
  float m_Speed = 0.0f;
  platform::RaycastHit m_Hit{};
  float m_FallStartLevel = 0.0f;
  bool m_Falling = false;
  float m_SlideLimit = 0.0f;
  float m_RayDistance = 0.0f;
  platform::Vec3 m_ContactPoint{0.0f};
  bool m_PlayerControl = false;
  int32_t m_JumpTimer = 0;
  // The model's facing for the input m_LookInput, once worked out.
  bool m_LookKnown = false;
  platform::Vec2 m_LookInput{0.0f};
  platform::Quat m_Look{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace game
