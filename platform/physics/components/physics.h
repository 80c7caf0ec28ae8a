#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>

#include "platform/core/math.h"
#include "platform/physics/ray_hit.h"
#include "platform/scene/layers.h"

namespace platform {

class Collider;
class Scene;
class Transform;

struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
  Transform* transform = nullptr;  // the collider's transform
};

// Queries against the active scene's collision world.
class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // Nearest hit along the ray; a ray starting inside a collider does not report that collider.
  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                      float maxDistance = kInfinity, uint32_t layerMask = Layers::kAllLayers);
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                      uint32_t layerMask = Layers::kAllLayers);
  // Several casts along one ray in a single walk: hits[i] is what Raycast with layerMasks[i]
  // finds, or empty. At most PhysicsWorld::kMaxRayMasks masks, one hit slot per mask.
  static void RaycastEach(const Vec3& origin, const Vec3& direction, float maxDistance,
                          std::span<const uint32_t> layerMasks,
                          std::span<std::optional<RaycastHit>> hits);
  // RaycastEach as the collision world answers it, for callers that cast every frame and use few
  // of the hits: fills hits[i] for each mask that found something and returns those masks as
  // bits (bit i for layerMasks[i]); ColliderOf names a hit's collider when it is wanted.
  static uint32_t RaycastEach(const Vec3& origin, const Vec3& direction, float maxDistance,
                              std::span<const uint32_t> layerMasks, std::span<RayHit> hits);
  static Collider* ColliderOf(const RayHit& hit);
  // Pushes every moved transform into the collision world now.
  static void SyncTransforms();
  // Makes room in `scene`'s collision world for `count` more colliders about to be made at once.
  static void ReserveColliders(Scene& scene, size_t count);
  // Whether ray casts hit triggers (default true).
  static void SetQueriesHitTriggers(bool hit);
};

}  // namespace platform
