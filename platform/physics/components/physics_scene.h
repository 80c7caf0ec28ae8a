#pragma once

#include <vector>

#include "platform/physics/physics_world.h"
#include "platform/scene/scene_system.h"

namespace platform {

class CharacterCapsule;
class Collider;
class RigidBody;
class Scene;
class Transform;

// The collision world of one scene and its bridge to components: pushes moved transforms into the
// world, steps rigid bodies and writes them back, and delivers trigger enters to both objects.
class PhysicsScene : public SceneSystem {
 public:
  explicit PhysicsScene(Scene& scene);

  PhysicsWorld& World() { return world_; }

  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void AddBody(RigidBody& body, Collider& collider);
  void RemoveBody(RigidBody& body);

  // Pushes every transform that moved since the last sync into the world. Ray casts call it
  // before every cast, and most find nothing moved.
  void SyncMovedTransforms() {
    if (!moved_.empty()) SyncMoved();
  }
  // World pose of a collider from its transform and centre offset.
  static Pose PoseOf(const Collider& collider);
  static Collider* FromUserData(uint64_t userData);

  void StepPhysics(float step) override;

 private:
  void SyncMoved();
  void DeliverTriggerEnter(Collider& receiverSide, Collider& other);

  Scene& scene_;
  std::vector<Transform*>& moved_;  // the scene's queue of moved transforms
  PhysicsWorld world_;
  struct BodyLink {
    RigidBody* body;
    Collider* collider;
  };
  std::vector<BodyLink> bodies_;
  std::vector<Collider*> colliderScratch_;
  static constexpr size_t kEventRoom = 64;
  std::vector<TriggerEvent> eventScratch_;
};

}  // namespace platform
