/*
 * Steers an opponent after the player until another state takes over. Entering picks the player's
 * transform as the target; each update first looks for a reason to leave, then reads the target's
 * place again, steps the opponent's root toward it and turns the character's model.
 */
#include "game/opponents/attacking_opponent_state.h"

#include "game/characters/character_actions.h"
#include "game/opponents/opponent_state_manager.h"
#include "platform/scene/transform.h"

namespace game {

AttackingOpponentState::AttackingOpponentState(platform::Ref<CharacterActions> character,
                                               float speed)
    : mainCharacter(RequireMainCharacter()), character(std::move(character)), speed(speed) {}

void AttackingOpponentState::EnterState(OpponentStateManager& /*opponent*/) {
  target = platform::Ref<platform::Transform>(&mainCharacter->GetTransform());
  targetPos = FlyingPointOf(*target);
}

void AttackingOpponentState::UpdateState(OpponentStateManager& opponent) {
  // Tested before the target is dereferenced below. The order also ranks the exits: if the
  // player's jet is on while this opponent's is off, it goes to Moving, not Grounded.
  if (!target || JetActive(*mainCharacter)) {
    opponent.SwitchState(opponent.Moving);
    return;
  }
  if (!opponent.JetActive()) {
    opponent.SwitchState(opponent.Grounded);
    return;
  }
  targetPos = FlyingPointOf(*target);
  StepToward(opponent.GetTransform(), targetPos, speed, turn);
  ProcessCharacterRotation();
}

void AttackingOpponentState::EnterTrigger(OpponentStateManager& /*opponent*/,
                                          platform::Collider& /*other*/) {}

void AttackingOpponentState::ProcessCharacterRotation() {
  turn.Toward(character->GetTransform(), targetPos);
}

}  // namespace game
