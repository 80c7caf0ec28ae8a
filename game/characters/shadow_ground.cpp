/*
 * Finds the height a blob shadow falls on and stores it on the shadow; the stored value stays as
 * it was until the next update call.
 */
#include "game/characters/shadow_ground.h"

#include <limits>

#include "game/characters/solid_below.h"

namespace game {

float ShadowGroundHeight(const platform::Vec3& from, const platform::Transform& self) {
  return SolidHeightBelow(from, self, platform::BlobShadow::kReach)
      .value_or(-std::numeric_limits<float>::infinity());
}

void UpdateShadowGround(platform::BlobShadow& shadow) {
  const platform::Transform& transform = shadow.GetTransform();
  // The offset is added along world axes, so turning the object does not shift the start sideways.
  const platform::Vec3 bottom =
      transform.Position() + platform::Vec3(0.0f, shadow.heightOffset, 0.0f);
  shadow.groundHeight = ShadowGroundHeight(bottom, transform);
}

}  // namespace game
