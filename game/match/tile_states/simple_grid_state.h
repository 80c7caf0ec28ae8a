#pragma once

#include "game/match/tile_states/grid_base_state.h"

namespace game {

// Inert: every operation fails with a not-implemented error and changes nothing.
class SimpleGridState : public GridBaseState {
 public:
  void EnterState(GridElementController& gridElement) override;
  void UpdateState(GridElementController& gridElement) override;
  void EnterTrigger(GridElementController& gridElement, platform::Collider& collider) override;
};

}  // namespace game
