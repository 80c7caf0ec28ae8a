/*
 * Runs one opponent as a state machine: OnStart builds the four states and enters Moving, then
 * frames and trigger contacts go to whichever state is current. States change it by calling back
 * into SwitchState with the public state pointers. The jet overrides them: each physics step
 * matches the body's gravity to it, and a frame that finds it off forces Grounded.
 */
#include "game/opponents/opponent_state_manager.h"

#include <stdexcept>

#include "game/characters/character_actions.h"
#include "game/characters/water_jet.h"
#include "game/match/level_manager.h"
#include "game/opponents/attacking_opponent_state.h"
#include "game/opponents/fortifying_opponent_state.h"
#include "game/opponents/ground_opponent_state.h"
#include "game/opponents/moving_opponent_state.h"
#include "platform/assets/field_visitor.h"
#include "platform/core/time.h"
#include "platform/physics/components/rigid_body.h"
#include "platform/render/components/animation_controller.h"

namespace game {

// Constructor and destructor are defined here because the unique_ptr members need the complete
// state classes, which the header only declares.
OpponentStateManager::OpponentStateManager() = default;
OpponentStateManager::~OpponentStateManager() = default;

void OpponentStateManager::Fields(platform::FieldVisitor& visitor) {
  using platform::Field;
  Field(visitor, "character", character);
  Field(visitor, "fortifyPercentage", fortifyPercentage);
  Field(visitor, "speed", speed);
  Field(visitor, "jet", jet);
  Field(visitor, "attackPlayer", attackPlayer);
  Field(visitor, "attackDistance", attackDistance);
}

void OpponentStateManager::OnCreate() {
  animator = GetComponentInChildren<platform::AnimationController>(true);
  rb = GetComponent<platform::RigidBody>();
}

void OpponentStateManager::OnStart() {
  if (!character.Get() || !jet.Get()) {
    throw std::runtime_error("OpponentStateManager on '" + Name() +
                             "' needs its character and jet set");
  }
  // The moving state keeps its own copy of speed, so changing the field later does not reach it.
  moving_ = std::make_unique<MovingOpponentState>(character, speed);
  fortify_ = std::make_unique<FortifyingOpponentState>(character);
  attacking_ = std::make_unique<AttackingOpponentState>(character, speed);
  grounded_ = std::make_unique<GroundOpponentState>(character, speed);
  // These pointers must be set before the first SwitchState, because a state may switch to another
  // through them and SwitchState throws on null.
  Moving = moving_.get();
  Fortify = fortify_.get();
  Attacking = attacking_.get();
  Grounded = grounded_.get();
  SwitchState(Moving);
}

bool OpponentStateManager::JetActive() const {
  const WaterJet* own = jet.Get();
  return own && own->ActiveJet();
}

void OpponentStateManager::OnPhysicsStep() {
  if (!jet.Get()) return;
  const bool flying = JetActive();
  gravity = flying ? 0.0f : kGroundedGravity;
  // Told only on a change: telling the body looks up its collider in the physics world.
  platform::RigidBody* body = rb.Live();
  // Equality means the body is in the wrong mode: flying with gravity on, or grounded with it off.
  if (body && body->UseGravity() == flying) body->SetUseGravity(!flying);
  if (const CharacterActions* record = character.Get()) {
    if (platform::AnimationController* model = record->animator.Live())
      model->SetFloat(speedId_, CharacterActions::kSpeedParameter, 1.0f);
  }
}

void OpponentStateManager::OnFrame() {
  if (!LevelManager::IsPlaying() || !currentState) return;
  // Grounded is left out of the test so that it is not entered again every frame while the jet
  // stays off. The switch comes before the update, so Grounded already acts in this frame.
  if (currentState != Grounded && !JetActive()) SwitchState(Grounded);
  currentState->UpdateState(*this);
}

void OpponentStateManager::OnTriggerEnter(platform::Collider& other) {
  // A contact that arrives before OnStart has chosen a state is dropped.
  if (currentState) currentState->EnterTrigger(*this, other);
}

void OpponentStateManager::SwitchState(OpponentBaseState* state) {
  if (!state) throw std::invalid_argument("OpponentStateManager::SwitchState needs a state");
  // Set before EnterState, so that if entering switches again, the inner switch is the one that
  // stays.
  currentState = state;
  state->EnterState(*this);
}

void OpponentStateManager::SwitchWithDelay(OpponentBaseState* state, float delay) {
  StartRoutine(SwitchWithDelayRoutine(state, delay));
}

platform::Routine OpponentStateManager::SwitchWithDelayRoutine(OpponentBaseState* state,
                                                               float delay) {
  float elapsed = 0.0f;
  // Time is counted in whole physics steps, so the switch can come slightly late: with a delay of
  // 0.05 and steps of 0.02 it happens after the third, at 0.06. It goes ahead whichever state is
  // current by then.
  while (elapsed < delay) {
    co_yield platform::Wait::NextPhysicsStep();
    elapsed += platform::Time::FixedDeltaTime();
  }
  SwitchState(state);
}

}  // namespace game
