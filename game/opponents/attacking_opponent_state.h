#pragma once

#include "game/opponents/heading_turn.h"
#include "game/opponents/opponent_base_state.h"
#include "platform/core/math.h"
#include "platform/scene/ref.h"

namespace game {

// Chasing the player at flying height, following its current place every frame, until the player
// takes off or this opponent's tank runs dry. The kill itself is the jet's doing.
class AttackingOpponentState : public OpponentBaseState {
 public:
  AttackingOpponentState(platform::Ref<CharacterActions> character, float speed);

  void EnterState(OpponentStateManager& opponent) override;
  void UpdateState(OpponentStateManager& opponent) override;
  void EnterTrigger(OpponentStateManager& opponent, platform::Collider& other) override;

  const platform::Vec3& TargetPos() const { return targetPos; }

 private:
  void ProcessCharacterRotation();

  platform::Ref<CharacterActions> mainCharacter;
  platform::Ref<CharacterActions> character;
  float speed;
  platform::Ref<platform::Transform> target;
  platform::Vec3 targetPos{0.0f};
  HeadingTurn turn;
};

}  // namespace game
