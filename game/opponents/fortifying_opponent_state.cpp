/*
 * Holds an opponent in place by never moving it. Entry may leave at once on a random draw; after
 * that each update looks at the tile recorded on the character, switches to Moving when there is
 * none or it is MegaFortified, and tests whether the player is near enough to attack.
 */
#include "game/opponents/fortifying_opponent_state.h"

#include "game/characters/character_actions.h"
#include "game/match/grid_element.h"
#include "game/opponents/opponent_state_manager.h"
#include "platform/core/random.h"

namespace game {

FortifyingOpponentState::FortifyingOpponentState(platform::Ref<CharacterActions> character)
    : mainCharacter(RequireMainCharacter()), character(std::move(character)) {}

void FortifyingOpponentState::EnterState(OpponentStateManager& opponent) {
  // The chance to stay is fortifyPercentage.
  const float draw = platform::Random::Shared().Range(0.0f, 1.0f);
  // With fortifyPercentage at 0.7, a draw of 0.5 stays and one of 0.8 leaves. The switch happens
  // inside EnterState, before this state has had an update.
  if (draw > opponent.fortifyPercentage) opponent.SwitchState(opponent.Moving);
}

void FortifyingOpponentState::UpdateState(OpponentStateManager& opponent) {
  const GridElement* tile = character->currentGridElement.Live();
  if (!tile || tile->currentState == GridElement::State::MegaFortified) {
    opponent.SwitchState(opponent.Moving);
  }
  AttackIfPlayerNear(opponent, *mainCharacter);
}

void FortifyingOpponentState::EnterTrigger(OpponentStateManager& /*opponent*/,
                                           platform::Collider& /*other*/) {}

}  // namespace game
