/*
 * Flies an opponent to a neighbouring tile, then hands over to fortifying, or to attacking if the
 * player is near. The destination is chosen once on entry; updates only step, turn and test for
 * arrival.
 */
#include "game/opponents/moving_opponent_state.h"

#include "game/characters/character_actions.h"
#include "game/match/grid_element.h"
#include "game/match/grid_generator.h"
#include "game/opponents/opponent_state_manager.h"
#include "platform/scene/transform.h"

namespace game {

MovingOpponentState::MovingOpponentState(platform::Ref<CharacterActions> character, float speed)
    : mainCharacter(RequireMainCharacter()), character(std::move(character)), speed(speed) {}

// Falls back to the opponent's own root when it has no current tile, there is no board, the
// neighbour id is out of range or the neighbour is too far away, so the caller gets a usable
// transform in each case.
platform::Transform& MovingOpponentState::ChooseTarget(OpponentStateManager& opponent) const {
  platform::Transform& root = opponent.GetTransform();
  const GridElement* tile = character->currentGridElement.Live();
  if (!tile) return root;
  const int id = tile->GetRandomNeighborId();
  const GridGenerator* board = GridGenerator::Live();
  // On a board of 100 hexagons, ids 0 to 99 pass, while -1 and 100 return the root before the
  // lookup.
  if (!board || id < 0 || id >= board->NumberOfHexagons()) return root;
  platform::Transform& neighbour = board->GetGridElement(id).GetTransform();
  if (glm::distance(neighbour.Position(), root.Position()) > kMaxTargetDistance) return root;
  return neighbour;
}

void MovingOpponentState::EnterState(OpponentStateManager& opponent) {
  platform::Transform& chosen = ChooseTarget(opponent);
  target = platform::Ref<platform::Transform>(&chosen);
  // Updates steer by this stored point and do not read the target again, so the goal stays fixed
  // until the state is entered anew.
  targetPos = FlyingPointOf(chosen);
}

void MovingOpponentState::UpdateState(OpponentStateManager& opponent) {
  platform::Transform& root = opponent.GetTransform();
  StepToward(root, targetPos, speed, turn);
  ProcessCharacterRotation();
  // Several switches may follow each other here; the last one wins.
  if (glm::distance(targetPos, root.Position()) < kArrivalDistance)
    opponent.SwitchState(opponent.Fortify);
  // Must stay after the arrival test: a switch to attacking made here then replaces the one to
  // Fortify, whereas the reverse order would let fortifying win.
  AttackIfPlayerNear(opponent, *mainCharacter);
}

void MovingOpponentState::EnterTrigger(OpponentStateManager& /*opponent*/,
                                       platform::Collider& /*other*/) {}

void MovingOpponentState::ProcessCharacterRotation() {
  turn.Toward(character->GetTransform(), targetPos);
}

}  // namespace game
