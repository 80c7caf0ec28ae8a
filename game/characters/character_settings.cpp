/*
 * Hands the swatch colour and the four material references to the field visitor, under keys equal
 * to the member names.
 */
#include "game/characters/character_settings.h"

namespace game {

void CharacterSettings::Fields(platform::FieldVisitor& visitor) {
  using platform::Field;
  Field(visitor, "color", color);
  Field(visitor, "baseColor", baseColor);
  Field(visitor, "grassOneMaterial", grassOneMaterial);
  Field(visitor, "grassTwoMaterial", grassTwoMaterial);
  Field(visitor, "treeMaterial", treeMaterial);
}

}  // namespace game
