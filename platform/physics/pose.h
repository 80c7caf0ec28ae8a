#pragma once

#include "platform/core/math.h"

namespace platform {

// World placement of a collider: its centre and rotation.
struct Pose {
  Vec3 position{0.0f};
  Quat rotation = math::Identity();
};

}  // namespace platform
