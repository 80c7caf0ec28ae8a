/*
 * Names a level's character looks and opponent name pool for field visitors.
 */
#include "game/match/level_char_settings.h"

namespace game {

void LevelCharSettings::Fields(platform::FieldVisitor& visitor) {
  using platform::Field;
  Field(visitor, "characterSettings", characterSettings);
  Field(visitor, "characterNames", characterNames);
}

}  // namespace game
