#pragma once

#include "game/opponents/heading_turn.h"
#include "game/opponents/opponent_base_state.h"
#include "platform/core/math.h"
#include "platform/scene/ref.h"

namespace game {

// Flying to a tile next to the one under the nozzle, at flying height. Arriving hands over to
// fortifying; a nearby player on foot hands over to attacking.
class MovingOpponentState : public OpponentBaseState {
 public:
  // Neighbours farther than this from the opponent are never flown to.
  static constexpr float kMaxTargetDistance = 30.0f;
  static constexpr float kArrivalDistance = 0.1f;

  MovingOpponentState(platform::Ref<CharacterActions> character, float speed);

  void EnterState(OpponentStateManager& opponent) override;
  void UpdateState(OpponentStateManager& opponent) override;
  void EnterTrigger(OpponentStateManager& opponent, platform::Collider& other) override;

  const platform::Ref<platform::Transform>& Target() const { return target; }
  const platform::Vec3& TargetPos() const { return targetPos; }

 private:
  // The tile to fly to, or the opponent's own root when there is no fitting neighbour.
  platform::Transform& ChooseTarget(OpponentStateManager& opponent) const;
  void ProcessCharacterRotation();

  platform::Ref<CharacterActions> mainCharacter;
  platform::Ref<CharacterActions> character;
  float speed;
  platform::Ref<platform::Transform> target;
  platform::Vec3 targetPos{0.0f};
  HeadingTurn turn;
};

}  // namespace game
