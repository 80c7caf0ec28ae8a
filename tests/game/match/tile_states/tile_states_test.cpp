/*
 * Drives the empty, simple and fortify tile states through their shared base type against one
 * default-built controller, expecting each enter and update call to throw.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/match/tile_states/empty_grid_state.h"
#include "game/match/tile_states/fortify_grid_state.h"
#include "game/match/tile_states/grid_element_controller.h"
#include "game/match/tile_states/simple_grid_state.h"

namespace game {
namespace {

TEST(TileStateObjects, AreInertAndFailAsNotImplemented) {
  GridElementController controller;
  EXPECT_FLOAT_EQ(controller.attackDistance, 6.0f);
  EXPECT_EQ(controller.currentState, nullptr);
  EmptyGridState empty;
  SimpleGridState simple;
  FortifyGridState fortify;
  GridBaseState* states[] = {&empty, &simple, &fortify};
  for (GridBaseState* state : states) {
    // A type derived from std::logic_error passes too, and a failed expectation does not stop the
    // loop.
    EXPECT_THROW(state->EnterState(controller), std::logic_error);
    EXPECT_THROW(state->UpdateState(controller), std::logic_error);
  }
}

}  // namespace
}  // namespace game
