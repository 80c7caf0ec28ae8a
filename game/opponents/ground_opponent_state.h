#pragma once

#include "game/opponents/heading_turn.h"
#include "game/opponents/opponent_base_state.h"
#include "platform/core/math.h"
#include "platform/scene/ref.h"

namespace game {

// On foot after the tank ran dry: walking straight to one of the gallons spawned for this
// opponent, at two thirds of the flying speed. Touching the gallon refills the jet and the pickup
// switches the opponent back to moving.
class GroundOpponentState : public OpponentBaseState {
 public:
  // `speed` is the flying speed; the walk uses two thirds of it.
  GroundOpponentState(platform::Ref<CharacterActions> character, float speed);

  void EnterState(OpponentStateManager& opponent) override;
  void UpdateState(OpponentStateManager& opponent) override;
  void EnterTrigger(OpponentStateManager& opponent, platform::Collider& other) override;

  float WalkSpeed() const { return speed; }
  const platform::Ref<platform::Transform>& Target() const { return target; }
  const platform::Vec3& TargetPos() const { return targetPos; }

 private:
  // Draws one of the record's gallons; the draw counts only when that gallon still exists.
  void ChooseGallon();
  void ProcessCharacterRotation();

  platform::Ref<CharacterActions> character;
  float speed;
  platform::Ref<platform::Transform> target;
  platform::Vec3 targetPos{0.0f};
  HeadingTurn turn;
};

}  // namespace game
