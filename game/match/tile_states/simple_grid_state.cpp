/*
 * Satisfies the tile state interface with operations that only throw std::logic_error, so an
 * object can be created but calling any of the three fails immediately.
 */
#include "game/match/tile_states/simple_grid_state.h"

#include <stdexcept>

namespace game {

void SimpleGridState::EnterState(GridElementController&) {
  throw std::logic_error("SimpleGridState::EnterState is not implemented");
}

void SimpleGridState::UpdateState(GridElementController&) {
  throw std::logic_error("SimpleGridState::UpdateState is not implemented");
}

void SimpleGridState::EnterTrigger(GridElementController&, platform::Collider&) {
  throw std::logic_error("SimpleGridState::EnterTrigger is not implemented");
}

}  // namespace game
