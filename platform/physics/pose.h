#pragma once

#include <cstring>

#include "platform/core/math.h"

namespace platform {

// World placement of a collider: its centre and rotation.
struct Pose {
  Vec3 position{0.0f};
  Quat rotation = math::Identity();
};

// Bit for bit the same (so -0 and 0 differ): setting one in place of the other changes nothing.
inline bool Identical(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
inline bool Identical(const Pose& a, const Pose& b) {
  return Identical(a.position, b.position) &&
         std::memcmp(&a.rotation, &b.rotation, sizeof a.rotation) == 0;
}

}  // namespace platform
