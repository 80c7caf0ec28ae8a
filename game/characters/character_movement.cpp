/*
 * Turns steering input into capsule motion in two beats: the frame callback samples the joystick
 * and the run toggle, and the physics callback uses the latest sample. A physics step picks
 * GroundStep when the previous Move reported ground or the jet is on, and AirStep otherwise. Both
 * work on one velocity, m_MoveDirection, which then takes gravity and moves the capsule. Capsule
 * hits feed back a contact point that later ground probes fall back on. OnStart has to run first,
 * because it caches the capsule and transform the steps use.
 */
#include "game/characters/character_movement.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "framework/input/input_controller.h"
#include "game/characters/water_jet.h"
#include "game/match/level_manager.h"
#include "platform/assets/field_visitor.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/components/capsule_hit.h"
#include "platform/physics/components/character_capsule.h"
#include "platform/physics/components/collider.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace game {

using platform::Vec3;
namespace math = platform::math;

void CharacterMovement::Fields(platform::FieldVisitor& visitor) {
  using platform::Field;
  Field(visitor, "m_WalkSpeed", m_WalkSpeed);
  Field(visitor, "m_RunSpeed", m_RunSpeed);
  Field(visitor, "m_LimitDiagonalSpeed", m_LimitDiagonalSpeed);
  Field(visitor, "m_ToggleRun", m_ToggleRun);
  Field(visitor, "m_JumpSpeed", m_JumpSpeed);
  Field(visitor, "m_Gravity", m_Gravity);
  Field(visitor, "m_FallingThreshold", m_FallingThreshold);
  Field(visitor, "m_SlideWhenOverSlopeLimit", m_SlideWhenOverSlopeLimit);
  Field(visitor, "m_SlideOnTaggedObjects", m_SlideOnTaggedObjects);
  Field(visitor, "m_SlideSpeed", m_SlideSpeed);
  Field(visitor, "m_AirControl", m_AirControl);
  Field(visitor, "m_AntiBumpFactor", m_AntiBumpFactor);
  Field(visitor, "m_AntiBunnyHopFactor", m_AntiBunnyHopFactor);
  Field(visitor, "character", character);
  Field(visitor, "waterJet", waterJet);
}

void CharacterMovement::OnStart() {
  m_Transform = &GetTransform();
  m_Controller = GetComponent<platform::CharacterCapsule>();
  if (!m_Controller) {
    throw std::runtime_error("CharacterMovement on '" + Name() +
                             "' needs a CharacterCapsule on the same object");
  }
  m_Speed = m_WalkSpeed;
  // Reach of ProbeGround's first ray, measured from the root's position: height 2 and radius 0.5
  // give 1.5.
  m_RayDistance = m_Controller->height * 0.5f + m_Controller->radius;
  // A slopeLimit of 45 gives 44.9, so ground exactly at the capsule's limit already counts as too
  // steep.
  m_SlideLimit = m_Controller->slopeLimit - 0.1f;
  // Starting at the full count lets the very first ground step jump.
  m_JumpTimer = m_AntiBunnyHopFactor;
}

// Reads the velocity last asked of the capsule, not the distance it covered, so pushing against a
// wall still reports full speed.
float CharacterMovement::CurrentMovement() const {
  return std::sqrt(m_MoveDirection.x * m_MoveDirection.x + m_MoveDirection.z * m_MoveDirection.z);
}

void CharacterMovement::OnFell(float /*fallDistance*/) {}

bool CharacterMovement::JetActive() const {
  const WaterJet* jet = waterJet.Get();
  return jet && jet->ActiveJet();
}

void CharacterMovement::OnFrame() {
  if (!LevelManager::IsPlaying()) return;
  if (framework::InputController* input = framework::InputController::InstanceRef().Live()) {
    // A live InputController replaces whatever SetInput stored since the last frame.
    m_Input = input->JoystickInput();
  }
  if (m_ToggleRun && m_Grounded && platform::Input::GetButtonDown("Run")) {
    m_Speed = m_Speed == m_WalkSpeed ? m_RunSpeed : m_WalkSpeed;
  }
}

void CharacterMovement::OnPhysicsStep() {
  if (!LevelManager::IsPlaying() || !m_Controller) return;
  const float x = math::Clamp(m_Input.x, -1.0f, 1.0f);
  const float z = math::Clamp(m_Input.y, -1.0f, 1.0f);
  const bool jetActive = JetActive();
  m_Gravity = jetActive ? 0.0f : kGroundGravity;
  // Full steering on both axes, (1, 1), becomes (0.7071, 0.7071), whose length is about 1. The
  // factor applies whenever both axes are non-zero, however small they are.
  const float diagonal = (x != 0.0f && z != 0.0f && m_LimitDiagonalSpeed) ? kDiagonalFactor : 1.0f;

  if (m_Grounded || jetActive) {
    GroundStep(x, z, diagonal);
  } else {
    AirStep(x, z, diagonal);
  }

  // Semi-implicit Euler: gravity reaches the velocity, then the velocity the position.
  const float dt = platform::Time::DeltaTime();
  m_MoveDirection.y -= m_Gravity * dt;
  const uint8_t flags = m_Controller->Move(m_MoveDirection * dt);
  // Decides between GroundStep and AirStep in the next step, not in this one.
  m_Grounded = (flags & platform::CharacterCapsule::Below) != 0;

  ProcessCharacterRotation();
}

void CharacterMovement::GroundStep(float x, float z, float diagonal) {
  ProbeGround();

  // A fall ends by landing or by the jet coming on in mid-air. Falling from 15 to 4 with a
  // threshold of 10 passes the test (4 < 5) and reports 11.
  if (m_Falling) {
    m_Falling = false;
    const float height = m_Transform->Position().y;
    if (height < m_FallStartLevel - m_FallingThreshold) OnFell(m_FallStartLevel - height);
  }

  if (!m_ToggleRun) {
    // A controller's right shoulder runs like the Left Shift key.
    const bool run = platform::Input::GetKey(platform::Key::LeftShift) ||
                     platform::Input::GetKey(platform::Key::PadRightShoulder);
    m_Speed = run ? m_RunSpeed : m_WalkSpeed;
  }

  if (ShouldSlide()) {
    Vec3 normal = m_Hit.normal;
    // Flipping y and making the result perpendicular to the normal gives the downhill direction. A
    // normal of (0.6, 0.8, 0) gives (0.6, -0.8, 0), then (0.8, -0.6, 0); at slide speed 12 the
    // velocity is (9.6, -7.2, 0).
    m_MoveDirection = Vec3(normal.x, -normal.y, normal.z);
    math::OrthoNormalize(normal, m_MoveDirection);
    m_MoveDirection *= m_SlideSpeed;
    m_PlayerControl = false;
  } else {
    // The anti-bump push is part of the local vector, so it is scaled by the speed too.
    const Vec3 local(x * diagonal, -m_AntiBumpFactor, z * diagonal);
    m_MoveDirection = m_Transform->TransformDirection(local) * m_Speed;
    m_PlayerControl = true;
  }

  if (!platform::Input::GetButton("Jump")) {
    ++m_JumpTimer;
  } else if (m_JumpTimer >= m_AntiBunnyHopFactor) {
    // Replaces the vertical velocity set above. With a positive factor, holding the button through
    // a landing leaves the timer at 0, so it must be released on the ground before the next jump.
    m_MoveDirection.y = m_JumpSpeed;
    m_JumpTimer = 0;
  }
}

void CharacterMovement::AirStep(float x, float z, float diagonal) {
  if (!m_Falling) {
    m_Falling = true;
    // Taken at the first air step, so any height a jump gains after that is not part of the fall.
    m_FallStartLevel = m_Transform->Position().y;
  }
  // A fall that begins on a slide keeps m_PlayerControl false and carries the slide's horizontal
  // velocity until GroundStep hands control back.
  if (m_AirControl && m_PlayerControl) {
    m_MoveDirection.x = diagonal * (x * m_Speed);
    m_MoveDirection.z = diagonal * (z * m_Speed);
    m_MoveDirection = m_Transform->TransformDirection(m_MoveDirection);
  }
}

void CharacterMovement::ProbeGround() {
  const Vec3 origin = m_Transform->Position();
  if (platform::Physics::Raycast(origin, math::kDown, m_Hit, m_RayDistance)) return;
  // The centre ray can miss at a ledge while the capsule's edge still rests on it, so this one
  // starts a unit above the last touched point.
  if (platform::Physics::Raycast(m_ContactPoint + math::kUp, math::kDown, m_Hit)) return;
  // Nothing below at all: read it as flat ground without a collider, so nothing slides.
  m_Hit = platform::RaycastHit{};
  m_Hit.normal = math::kUp;
}

bool CharacterMovement::ShouldSlide() const {
  // The ground's steepness only matters when steep ground slides.
  if (m_SlideWhenOverSlopeLimit && math::Angle(m_Hit.normal, math::kUp) > m_SlideLimit) return true;
  return m_SlideOnTaggedObjects && m_Hit.collider &&
         m_Hit.collider->GetSceneObject().CompareTag("Slide");
}

void CharacterMovement::ProcessCharacterRotation() {
  platform::Transform* model = character.Get();
  if (!model) return;
  const float squaredLength = m_Input.x * m_Input.x + m_Input.y * m_Input.y;
  // Without steering there is no direction to face, so the model keeps its last one.
  if (squaredLength < 1e-10f) return;
  // The steering input mostly stays the same from step to step, and so does where it faces.
  if (!m_LookKnown || std::memcmp(&m_Input, &m_LookInput, sizeof m_Input) != 0) {
    m_Look = math::LookRotation(Vec3(m_Input.x, 0.0f, m_Input.y), math::kUp);
    m_LookInput = m_Input;
    m_LookKnown = true;
  }
  model->SetLocalRotation(math::Nlerp(model->LocalRotation(), m_Look, kTurnFraction));
}

void CharacterMovement::OnCapsuleHit(const platform::CapsuleHit& hit) {
  m_ContactPoint = hit.point;
}

}  // namespace game
