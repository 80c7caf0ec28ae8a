/*
 * Keeps one scene's collision world and its components in agreement. Each collider enters the
 * world with its own address as user data, so trigger events and ray hits can be turned back into
 * components. A step pushes pending moves in, advances the world, writes body positions back and
 * only then runs trigger handlers, which thus see the moved objects. A collider must be registered
 * before AddBody, which names it to the world by its id.
 */
#include "platform/physics/components/physics_scene.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/log.h"
#include "platform/physics/components/collider.h"
#include "platform/physics/components/rigid_body.h"
#include "platform/scene/scene.h"

namespace platform {

// The event copy gets the room of the world's own event list, so a step with a burst of trigger
// enters (the first gallon among the tiles) does not grow it.
PhysicsScene::PhysicsScene(Scene& scene) : scene_(scene), moved_(scene.MovedTransforms()) {
  eventScratch_.reserve(kEventRoom);
}

Pose PhysicsScene::PoseOf(const Collider& collider) {
  const Transform& transform = collider.GetTransform();
  return Pose{transform.TransformPoint(collider.center), transform.Rotation()};
}

// Reverses the cast made in Register; zero comes back as null. The pointer is not checked here, so
// StepPhysics tests IsAlive before using it.
Collider* PhysicsScene::FromUserData(uint64_t userData) {
  return reinterpret_cast<Collider*>(static_cast<uintptr_t>(userData));
}

void PhysicsScene::Register(Collider& collider) {
  ColliderDef def;
  def.shape = collider.LocalShape();
  def.pose = PoseOf(collider);
  def.layer = collider.GetSceneObject().Layer();
  def.isTrigger = collider.isTrigger;
  def.userData = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&collider));
  collider.id_ = world_.CreateCollider(def);
  collider.GetTransform().SetTracksPhysics(true);
  // CreateCollider was just given this pose, so a pending sync would only push the same pose
  // again.
  collider.GetTransform().ClearPhysicsSync();
}

void PhysicsScene::Unregister(Collider& collider) {
  if (collider.id_.IsNull()) return;
  if (world_.IsValid(collider.id_)) world_.DestroyCollider(collider.id_);
  collider.id_ = ColliderId{};
}

void PhysicsScene::AddBody(RigidBody& body, Collider& collider) {
  // Dropping an older link first keeps at most one per body, which lets RemoveBody stop at its
  // first match.
  RemoveBody(body);
  BodyDef def;
  def.useGravity = body.useGravity;
  def.isKinematic = body.isKinematic;
  world_.AddBody(collider.Id(), def);
  bodies_.push_back({&body, &collider});
}

void PhysicsScene::RemoveBody(RigidBody& body) {
  for (auto it = bodies_.begin(); it != bodies_.end(); ++it) {
    if (it->body != &body) continue;
    // The collider may have left the world already; the link must go even then.
    if (world_.IsValid(it->collider->Id()) && world_.HasBody(it->collider->Id())) {
      world_.RemoveBody(it->collider->Id());
    }
    bodies_.erase(it);
    return;
  }
}

void PhysicsScene::SyncMoved() {
  std::vector<Transform*>& moved = moved_;
  for (size_t i = 0; i < moved.size(); ++i) {
    Transform* transform = moved[i];
    // The flag decides, not the queue: an entry already handled by Register or by an earlier
    // duplicate is skipped.
    if (!transform->IsAlive() || !transform->NeedsPhysicsSync()) continue;
    transform->ClearPhysicsSync();
    colliderScratch_.clear();
    transform->GetSceneObject().GetComponents<Collider>(colliderScratch_);
    for (Collider* collider : colliderScratch_) {
      if (!collider->Id().IsNull() && world_.IsValid(collider->Id())) {
        world_.SetPoseAndLayer(collider->Id(), PoseOf(*collider),
                               collider->GetSceneObject().Layer());
      }
    }
  }
  moved.clear();
}

void PhysicsScene::StepPhysics(float step) {
  SyncMovedTransforms();
  const std::span<const TriggerEvent> events = world_.Step(step);
  // Bodies moved by the world: their objects follow (centre offset kept).
  for (const BodyLink& link : bodies_) {
    if (!link.collider->IsAlive() || link.collider->Id().IsNull()) continue;
    const Pose* pose = world_.BodyPose(link.collider->Id());
    if (!pose) continue;
    Transform& transform = link.collider->GetTransform();
    // Example, unrotated, unscaled and without a parent: centre (0, 1, 0) gives offset (0, 1, 0),
    // so a body pose at (5, 3, 0) puts the object at (5, 2, 0).
    const Vec3 offset = transform.TransformPoint(link.collider->center) - transform.Position();
    const Vec3 target = pose->position - offset;
    const Transform* parent = transform.Parent();
    const Vec3 local = parent ? parent->InverseTransformPoint(target) : target;
    // A body at rest leaves its object alone, so nothing under it is marked moved.
    if (!Identical(local, transform.LocalPosition())) transform.SetLocalPosition(local);
    // The world already holds this position, so the move just written needs no push back at the
    // next sync.
    transform.ClearPhysicsSync();
  }
  // Triggers may spawn or destroy; copy the few events first.
  eventScratch_.assign(events.begin(), events.end());
  for (const TriggerEvent& event : eventScratch_) {
    Collider* trigger = FromUserData(event.triggerUserData);
    Collider* other = FromUserData(event.otherUserData);
    if (!trigger || !other || !trigger->IsAlive() || !other->IsAlive()) continue;
    DeliverTriggerEnter(*trigger, *other);
    if (trigger->IsAlive() && other->IsAlive()) DeliverTriggerEnter(*other, *trigger);
  }
}

void PhysicsScene::DeliverTriggerEnter(Collider& receiverSide, Collider& other) {
  SceneObject& object = receiverSide.GetSceneObject();
  if (!object.ActiveInHierarchy()) return;
  const auto& components = object.Components();
  for (size_t i = 0; i < components.size(); ++i) {
    Component& component = *components[i];
    if (!component.IsAlive() || !component.IsActiveAndEnabled()) continue;
    // A handler that throws a std::exception is logged, and the remaining components still get the
    // event.
    try {
      component.OnTriggerEnter(other);
    } catch (const std::exception& error) {
      Log::Error(std::string(error.what()) + " (in OnTriggerEnter on '" + object.Name() + "')");
    }
    // A handler may destroy the other collider; later components must not be handed it.
    if (!other.IsAlive()) return;
  }
}

}  // namespace platform
