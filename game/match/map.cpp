/*
 * Switches the map's object and its optional picture off at creation and both on again in
 * ActivateMap; SetPosition moves the map's own transform.
 */
#include "game/match/map.h"

namespace game {

void Map::Fields(platform::FieldVisitor& visitor) { platform::Field(visitor, "mapImage", mapImage); }

void Map::OnCreate() {
  SingletonComponent<Map>::OnCreate();
  GetSceneObject().SetActive(false);
  if (mapImage) mapImage->SetActive(false);
}

void Map::SetPosition(const platform::Vec3& position) { GetTransform().SetPosition(position); }

void Map::ActivateMap() {
  GetSceneObject().SetActive(true);
  if (mapImage) mapImage->SetActive(true);
}

}  // namespace game
