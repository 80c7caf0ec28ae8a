/*
 * Each operation of this state throws std::logic_error at once without touching its arguments, so
 * a caller that reaches one gets an exception and an unchanged tile.
 */
#include "game/match/tile_states/empty_grid_state.h"

#include <stdexcept>

namespace game {

void EmptyGridState::EnterState(GridElementController&) {
  throw std::logic_error("EmptyGridState::EnterState is not implemented");
}

void EmptyGridState::UpdateState(GridElementController&) {
  throw std::logic_error("EmptyGridState::UpdateState is not implemented");
}

void EmptyGridState::EnterTrigger(GridElementController&, platform::Collider&) {
  throw std::logic_error("EmptyGridState::EnterTrigger is not implemented");
}

}  // namespace game
