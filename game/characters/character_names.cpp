/*
 * Exposes the name list to the field visitor as "names".
 */
#include "game/characters/character_names.h"

namespace game {

void CharacterNames::Fields(platform::FieldVisitor& visitor) {
  platform::Field(visitor, "names", names);
}

}  // namespace game
