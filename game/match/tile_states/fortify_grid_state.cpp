/*
 * Entering, updating and triggering all end in a std::logic_error naming the operation called; the
 * controller and collider are unnamed parameters and are never read.
 */
#include "game/match/tile_states/fortify_grid_state.h"

#include <stdexcept>

namespace game {

void FortifyGridState::EnterState(GridElementController&) {
  throw std::logic_error("FortifyGridState::EnterState is not implemented");
}

void FortifyGridState::UpdateState(GridElementController&) {
  throw std::logic_error("FortifyGridState::UpdateState is not implemented");
}

void FortifyGridState::EnterTrigger(GridElementController&, platform::Collider&) {
  throw std::logic_error("FortifyGridState::EnterTrigger is not implemented");
}

}  // namespace game
