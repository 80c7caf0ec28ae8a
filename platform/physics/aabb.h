#pragma once

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/math.h"

namespace platform {

// Axis-aligned bounding box in world space.
struct Aabb {
  Vec3 min{0.0f};
  Vec3 max{0.0f};

  bool Overlaps(const Aabb& other) const {
    return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y &&
           other.min.y <= max.y && min.z <= other.max.z && other.min.z <= max.z;
  }
  bool Contains(const Aabb& other) const {
    return min.x <= other.min.x && min.y <= other.min.y && min.z <= other.min.z &&
           other.max.x <= max.x && other.max.y <= max.y && other.max.z <= max.z;
  }
  Aabb Inflated(float margin) const { return Aabb{min - Vec3{margin}, max + Vec3{margin}}; }
  Aabb Union(const Aabb& other) const {
    return Aabb{glm::min(min, other.min), glm::max(max, other.max)};
  }
  Aabb Translated(const Vec3& offset) const { return Aabb{min + offset, max + offset}; }
  // The box swept along `offset`.
  Aabb Swept(const Vec3& offset) const { return Union(Translated(offset)); }
  // Whether a ray (inverse direction per axis, infinite where the direction is 0) meets the
  // box within [0, maxDistance]; a cheap test before the exact one.
  bool RayMeets(const Vec3& origin, const Vec3& inverseDirection, float maxDistance) const {
    float enter = 0.0f, exit = maxDistance;
    for (int i = 0; i < 3; ++i) {
      if (std::isinf(inverseDirection[i])) {
        if (origin[i] < min[i] || origin[i] > max[i]) return false;
        continue;
      }
      float t0 = (min[i] - origin[i]) * inverseDirection[i];
      float t1 = (max[i] - origin[i]) * inverseDirection[i];
      if (t0 > t1) std::swap(t0, t1);
      enter = std::max(enter, t0);
      exit = std::min(exit, t1);
      if (enter > exit) return false;
    }
    return true;
  }
};

}  // namespace platform
