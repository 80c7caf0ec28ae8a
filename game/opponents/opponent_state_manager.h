#pragma once

#include <memory>

#include "platform/loop/routine.h"
#include "platform/render/components/animation_controller.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {
class AnimationController;
class Collider;
class RigidBody;
}  // namespace platform

namespace game {

class AttackingOpponentState;
class CharacterActions;
class FortifyingOpponentState;
class GroundOpponentState;
class MovingOpponentState;
class OpponentBaseState;
class WaterJet;

// An opponent's brain, on its root: owns the four behaviour states, keeps one current, lets it
// act every frame of play and forwards trigger contacts to it. It also ties the root's rigid body
// to the jet: gravity is on only while the jet is off.
class OpponentStateManager : public platform::Component {
 public:
  static constexpr float kGroundedGravity = 2.0f;

  OpponentStateManager();
  ~OpponentStateManager() override;

  static constexpr const char* kTypeName = "OpponentStateManager";

  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& visitor) override;
  void OnCreate() override;
  void OnStart() override;
  void OnPhysicsStep() override;
  void OnFrame() override;
  void OnTriggerEnter(platform::Collider& other) override;

  // Makes `state` current and enters it, even when it already is current.
  void SwitchState(OpponentBaseState* state);
  // Switches to `state` once the physics steps from now add up to `delay` seconds; at once when
  // `delay` is 0 or less.
  void SwitchWithDelay(OpponentBaseState* state, float delay);
  // The distance under which this opponent attacks the player; -1 when it never attacks.
  float AttackDistance() const { return attackPlayer ? attackDistance : -1.0f; }

  OpponentBaseState* CurrentState() const { return currentState; }
  float GravityValue() const { return gravity; }
  bool JetActive() const;

  // Editor-set fields.
  platform::Ref<CharacterActions> character;  // this opponent's record
  float fortifyPercentage = 0.0f;             // chance in [0, 1] to stay over an arrived-at tile
  float speed = 0.0f;                         // flying speed, units/s; on foot two thirds of it
  platform::Ref<WaterJet> jet;
  bool attackPlayer = false;
  float attackDistance = 6.0f;
  bool isStatic = false;  // not editor-set; read and written by nothing

  // The four states, built at first activation and owned by this manager.
  OpponentBaseState* Moving = nullptr;     // a MovingOpponentState
  OpponentBaseState* Fortify = nullptr;    // a FortifyingOpponentState
  OpponentBaseState* Attacking = nullptr;  // an AttackingOpponentState
  OpponentBaseState* Grounded = nullptr;   // a GroundOpponentState

 private:
  platform::Routine SwitchWithDelayRoutine(OpponentBaseState* state, float delay);

  platform::Ref<platform::AnimationController> animator;  // found at creation; read by nothing
  OpponentBaseState* currentState = nullptr;
  float gravity = 0.0f;
  platform::Ref<platform::RigidBody> rb;
  std::unique_ptr<MovingOpponentState> moving_;
  std::unique_ptr<FortifyingOpponentState> fortify_;
  std::unique_ptr<AttackingOpponentState> attacking_;
  std::unique_ptr<GroundOpponentState> grounded_;
  platform::AnimationController::ParameterId speedId_;  // "speed" on the record's animator
};

}  // namespace game
