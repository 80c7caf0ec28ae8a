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

// The world's answers for N masks, as scene hits. Sized to the masks so that a one-mask cast
// (most of them) has one result slot, not room for the most masks a cast may take.
template <size_t N>
void CastEach(PhysicsWorld& world, const Vec3& origin, const Vec3& direction, float maxDistance,
              std::span<const uint32_t> layerMasks, std::span<std::optional<RaycastHit>> hits) {
  std::optional<RayHit> found[N];
  world.RaycastEach(origin, direction, maxDistance, layerMasks, found);
  for (size_t i = 0; i < N; ++i) {
    if (found[i]) ToSceneHit(*found[i], hits[i].emplace());
  }
}

}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask) {
  PhysicsWorld* world = QueryWorld(direction);
  if (!world) return false;
  const std::optional<RayHit> found = world->Raycast(origin, direction, maxDistance, layerMask);
  if (!found) return false;
  ToSceneHit(*found, hit);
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
  PhysicsWorld* queried = QueryWorld(direction);
  if (!queried) return;
  PhysicsWorld& world = *queried;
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
