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

RaycastHit HitOf(const RayHit& found) {
  Collider* collider = PhysicsScene::FromUserData(found.userData);
  return RaycastHit{found.point, found.normal, found.distance, collider,
                    collider ? &collider->GetTransform() : nullptr};
}

// The world's answers for N masks, as scene hits. Sized to the masks so that a one-mask cast
// (most of them) fills one result slot, not room for the most masks a cast may take.
template <size_t N>
void CastEach(PhysicsWorld& world, const Vec3& origin, const Vec3& direction, float maxDistance,
              std::span<const uint32_t> layerMasks, std::span<std::optional<RaycastHit>> hits) {
  RayHit found[N];
  const uint32_t bits = world.RaycastEachInto(origin, direction, maxDistance, layerMasks, found);
  for (size_t i = 0; i < N; ++i) {
    if ((bits >> i) & 1u) hits[i] = HitOf(found[i]);
  }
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
  if (layerMasks.size() > PhysicsWorld::kMaxRayMasks || hits.size() != layerMasks.size()) {
    throw std::invalid_argument("Physics::RaycastEach: one hit slot per layer mask, at most " +
                                std::to_string(PhysicsWorld::kMaxRayMasks) + " masks");
  }
  for (std::optional<RaycastHit>& hit : hits) hit.reset();
  PhysicsScene* physics = ActivePhysics();
  if (!physics || glm::dot(direction, direction) <= 0.0f) return;
  // Objects placed directly since the last step must be found where they now are.
  physics->SyncMovedTransforms();
  PhysicsWorld& world = physics->World();
  world.SetRaysHitTriggers(QueriesHitTriggers());
  static_assert(PhysicsWorld::kMaxRayMasks == 4, "one cast per number of masks below");
  switch (layerMasks.size()) {
    case 1: return CastEach<1>(world, origin, direction, maxDistance, layerMasks, hits);
    case 2: return CastEach<2>(world, origin, direction, maxDistance, layerMasks, hits);
    case 3: return CastEach<3>(world, origin, direction, maxDistance, layerMasks, hits);
    case 4: return CastEach<4>(world, origin, direction, maxDistance, layerMasks, hits);
    default: return;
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
