#include "platform/physics/components/physics.h"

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

// The collision world of the active scene, brought up to date for a query along `direction`;
// null when there is none or the direction is zero.
PhysicsWorld* QueryWorld(const Vec3& direction) {
  PhysicsScene* physics = ActivePhysics();
  if (!physics || glm::dot(direction, direction) <= 0.0f) return nullptr;
  // Objects placed directly since the last step must be found where they now are.
  physics->SyncMovedTransforms();
  PhysicsWorld& world = physics->World();
  world.SetRaysHitTriggers(QueriesHitTriggers());
  return &world;
}

// A world hit as a scene hit, written field by field: a whole copy would read the fields back
// at widths other than they were just written at, and wait for them.
void ToSceneHit(const RayHit& hit, RaycastHit& out) {
  out.point = hit.point;
  out.normal = hit.normal;
  out.distance = hit.distance;
  out.collider = PhysicsScene::FromUserData(hit.userData);
  out.transform = out.collider ? &out.collider->GetTransform() : nullptr;
}

void RequireSlotPerMask(std::span<const uint32_t> layerMasks, size_t hitCount) {
  if (layerMasks.size() > PhysicsWorld::kMaxRayMasks || hitCount != layerMasks.size()) {
    throw std::invalid_argument("Physics::RaycastEach: one hit slot per layer mask, at most " +
                                std::to_string(PhysicsWorld::kMaxRayMasks) + " masks");
  }
}

}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask) {
  PhysicsWorld* world = QueryWorld(direction);
  if (!world) return false;
  RayHit found;
  if (!world->Raycast(origin, direction, maxDistance, layerMask, found)) return false;
  ToSceneHit(found, hit);
  return true;
}

void Physics::RaycastEach(const Vec3& origin, const Vec3& direction, float maxDistance,
                          std::span<const uint32_t> layerMasks,
                          std::span<std::optional<RaycastHit>> hits) {
  RequireSlotPerMask(layerMasks, hits.size());
  RayHit found[PhysicsWorld::kMaxRayMasks];
  const uint32_t bits =
      RaycastEach(origin, direction, maxDistance, layerMasks, std::span(found, layerMasks.size()));
  for (size_t i = 0; i < hits.size(); ++i) {
    hits[i].reset();
    if ((bits >> i) & 1u) ToSceneHit(found[i], hits[i].emplace());
  }
}

uint32_t Physics::RaycastEach(const Vec3& origin, const Vec3& direction, float maxDistance,
                              std::span<const uint32_t> layerMasks, std::span<RayHit> hits) {
  RequireSlotPerMask(layerMasks, hits.size());
  PhysicsWorld* world = QueryWorld(direction);
  if (!world) return 0;
  return world->RaycastEach(origin, direction, maxDistance, layerMasks, hits);
}

Collider* Physics::ColliderOf(const RayHit& hit) { return PhysicsScene::FromUserData(hit.userData); }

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
