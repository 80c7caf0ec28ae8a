#include "platform/physics/components/physics.h"

#include <array>
#include <stdexcept>
#include <string>

#include "platform/physics/components/collider.h"
#include "platform/physics/components/physics_scene.h"
#include "platform/scene/scene.h"

namespace platform {
namespace {

PhysicsScene* ActivePhysics() {
  Scene* scene = Scene::Active();
  return scene ? &scene->System<PhysicsScene>() : nullptr;
}

bool& QueriesHitTriggers() {
  static bool hit = true;
  return hit;
}

RaycastHit HitOf(const RayHit& found) {
  Collider* collider = PhysicsScene::FromUserData(found.userData);
  return RaycastHit{found.point, found.normal, found.distance, collider,
                    collider ? &collider->GetTransform() : nullptr};
}

}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask) {
  std::optional<RaycastHit> found;
  RaycastEach(origin, direction, maxDistance, std::span<const uint32_t>(&layerMask, 1),
              std::span<std::optional<RaycastHit>>(&found, 1));
  if (!found) return false;
  hit = *found;
  return true;
}

void Physics::RaycastEach(const Vec3& origin, const Vec3& direction, float maxDistance,
                          std::span<const uint32_t> layerMasks,
                          std::span<std::optional<RaycastHit>> hits) {
  std::array<std::optional<RayHit>, PhysicsWorld::kMaxRayMasks> found;
  if (layerMasks.size() > found.size() || hits.size() != layerMasks.size()) {
    throw std::invalid_argument("Physics::RaycastEach: one hit slot per layer mask, at most " +
                                std::to_string(found.size()) + " masks");
  }
  for (std::optional<RaycastHit>& hit : hits) hit.reset();
  PhysicsScene* physics = ActivePhysics();
  if (!physics || glm::dot(direction, direction) <= 0.0f) return;
  // Objects placed directly since the last step must be found where they now are.
  physics->SyncMovedTransforms();
  PhysicsWorld& world = physics->World();
  world.SetRaysHitTriggers(QueriesHitTriggers());
  world.RaycastEach(origin, direction, maxDistance, layerMasks,
                    std::span<std::optional<RayHit>>(found.data(), layerMasks.size()));
  for (size_t i = 0; i < layerMasks.size(); ++i) {
    if (found[i]) hits[i] = HitOf(*found[i]);
  }
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask) {
  RaycastHit ignored;
  return Raycast(origin, direction, ignored, maxDistance, layerMask);
}

void Physics::SyncTransforms() {
  if (PhysicsScene* physics = ActivePhysics()) physics->SyncMovedTransforms();
}

void Physics::ReserveColliders(Scene& scene, size_t count) {
  scene.System<PhysicsScene>().World().ReserveAdditional(count);
}

void Physics::SetQueriesHitTriggers(bool hit) { QueriesHitTriggers() = hit; }

}  // namespace platform
