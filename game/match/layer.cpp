/*
 * Names the two values of a tile's owner record, state and owner, for field visitors.
 */
#include "game/match/layer.h"

#include "game/characters/character_actions.h"

namespace game {

void Layer::Fields(platform::FieldVisitor& visitor) {
  using platform::Field;
  Field(visitor, "state", state);
  Field(visitor, "owner", owner);
}

}  // namespace game
