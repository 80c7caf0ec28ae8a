#include "game/characters/nozzle_position.h"

namespace game {
namespace {

bool PlacesNothing(const platform::Transform& node) {
  const platform::Quat& rotation = node.LocalRotation();
  return node.LocalPosition() == platform::Vec3(0.0f) && node.LocalScale() == platform::Vec3(1.0f) &&
         rotation.w == 1.0f && rotation.x == 0.0f && rotation.y == 0.0f && rotation.z == 0.0f;
}

}  // namespace

platform::Vec3 PositionPastPlainAncestors(const platform::Transform& point) {
  const platform::Transform* placer = point.Parent();
  if (!placer) return point.LocalPosition();
  while (placer->Parent() && PlacesNothing(*placer)) placer = placer->Parent();
  // The last column of placer's world matrix times point's local matrix, in the order the
  // matrix product takes: point's local matrix ends in (position, 1).
  const platform::Mat4& world = placer->LocalToWorld();
  const platform::Vec3& local = point.LocalPosition();
  return platform::Vec3(world[0] * local.x + world[1] * local.y + world[2] * local.z + world[3] * 1.0f);
}

}  // namespace game
