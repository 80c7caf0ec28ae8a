/*
 * Exposes a level's one field to a visitor and spawns the template it holds into the scene it is
 * given.
 */
#include "framework/levels/game_level_data.h"

#include "platform/core/math.h"
#include "platform/scene/scene.h"

namespace framework {

void GameLevelData::Fields(platform::FieldVisitor& visitor) {
  platform::Field(visitor, "levelObjects", levelObjects);
}

void GameLevelData::LoadData(platform::Scene& scene) {
  if (!levelObjects) return;
  scene.Spawn(*levelObjects, platform::Vec3(0.0f), platform::math::Identity());
}

}  // namespace framework
