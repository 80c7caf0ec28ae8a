#pragma once

#include "game/opponents/opponent_base_state.h"
#include "platform/scene/ref.h"

namespace game {

// Hovering over the tile just reached so the jet waters it up, until the tile is at its highest
// state or no tile is under the nozzle. On entry a draw decides whether to stay at all.
class FortifyingOpponentState : public OpponentBaseState {
 public:
  explicit FortifyingOpponentState(platform::Ref<CharacterActions> character);

  void EnterState(OpponentStateManager& opponent) override;
  void UpdateState(OpponentStateManager& opponent) override;
  void EnterTrigger(OpponentStateManager& opponent, platform::Collider& other) override;

 private:
  platform::Ref<CharacterActions> mainCharacter;
  platform::Ref<CharacterActions> character;
};

}  // namespace game
