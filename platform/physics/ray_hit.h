#pragma once

#include <cstdint>

#include "platform/core/math.h"
#include "platform/physics/collider_id.h"

namespace platform {

// The nearest collider along a ray.
struct RayHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};      // unit surface normal at the hit, facing the ray's origin side
  float distance = 0.0f;  // units along the (normalised) ray direction
  ColliderId collider;
  uint64_t userData = 0;
};

}  // namespace platform
