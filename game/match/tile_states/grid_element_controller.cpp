/*
 * Hands the six editor-set fields to the visitor by name; the state pointers are not visited, so
 * loading or saving through here leaves them as they were.
 */
#include "game/match/tile_states/grid_element_controller.h"

#include "game/characters/character_actions.h"
#include "game/characters/water_jet.h"

namespace game {

void GridElementController::Fields(platform::FieldVisitor& visitor) {
  using platform::Field;
  Field(visitor, "character", character);
  Field(visitor, "fortifyPercentage", fortifyPercentage);
  Field(visitor, "speed", speed);
  Field(visitor, "jet", jet);
  Field(visitor, "attackPlayer", attackPlayer);
  Field(visitor, "attackDistance", attackDistance);
}

}  // namespace game
