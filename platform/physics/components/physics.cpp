/*
 * Answers ray queries against whichever scene is active at the moment of the call, so nothing here
 * has to be updated when scenes change. Without an active scene, ray casts find nothing and a sync
 * does nothing. The trigger setting is shared by all scenes and copied into the world before each
 * cast, which is how a newly loaded scene picks it up.
 */
#include "platform/physics/components/physics.h"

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

}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask) {
  PhysicsScene* physics = ActivePhysics();
  // A zero direction defines no ray. On this and every other false return, hit keeps its previous
  // contents.
  if (!physics || glm::dot(direction, direction) <= 0.0f) return false;
  // Objects placed directly since the last step must be found where they now are.
  physics->SyncMovedTransforms();
  physics->World().SetRaysHitTriggers(QueriesHitTriggers());
  const std::optional<RayHit> found =
      physics->World().Raycast(origin, direction, maxDistance, layerMask);
  if (!found) return false;
  Collider* collider = PhysicsScene::FromUserData(found->userData);
  hit.point = found->point;
  hit.normal = found->normal;
  hit.distance = found->distance;
  hit.collider = collider;
  // User data of 0 yields a null collider, and then the transform is null as well.
  hit.transform = collider ? &collider->GetTransform() : nullptr;
  return true;
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask) {
  RaycastHit ignored;
  return Raycast(origin, direction, ignored, maxDistance, layerMask);
}

void Physics::SyncTransforms() {
  if (PhysicsScene* physics = ActivePhysics()) physics->SyncMovedTransforms();
}

void Physics::SetQueriesHitTriggers(bool hit) { QueriesHitTriggers() = hit; }

}  // namespace platform
