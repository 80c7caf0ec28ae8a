/*
 * Names a level's opponent count, match length and start positions for field visitors.
 */
#include "game/match/level_settings.h"

namespace game {

void LevelSettings::Fields(platform::FieldVisitor& visitor) {
  using platform::Field;
  Field(visitor, "numberOfAI", numberOfAI);
  Field(visitor, "time", time);
  Field(visitor, "startPositions", startPositions);
}

}  // namespace game
