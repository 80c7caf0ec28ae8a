/*
 * Ties a component to a body in the scene's collision world, reached through the Collider on the
 * same object. Enabling adds the body and disabling removes it; in between, velocity and gravity
 * calls go to the world by the collider's id. Without a collider or a body there, Velocity reads
 * zero and the setters leave the world untouched.
 */
#include "platform/physics/components/rigid_body.h"

#include "platform/assets/field_visitor.h"
#include "platform/physics/components/collider.h"
#include "platform/physics/components/physics_scene.h"
#include "platform/scene/scene.h"

namespace platform {
namespace {

Collider* OwnCollider(const RigidBody& body) { return body.GetComponent<Collider>(); }

}  // namespace

void RigidBody::Fields(FieldVisitor& visitor) {
  Field(visitor, "useGravity", useGravity);
  Field(visitor, "isKinematic", isKinematic);
}

void RigidBody::OnEnable() {
  Collider* collider = OwnCollider(*this);
  if (!collider) return;
  PhysicsScene& physics = GetScene().System<PhysicsScene>();
  // The collider may be created after the body; make sure it is in the world first.
  if (collider->Id().IsNull() || !physics.World().IsValid(collider->Id())) physics.Register(*collider);
  physics.AddBody(*this, *collider);
  worldGravityKnown_ = true;
  worldGravity_ = useGravity;
}

void RigidBody::OnDisable() {
  worldGravityKnown_ = false;
  if (PhysicsScene* physics = GetScene().FindSystem<PhysicsScene>()) physics->RemoveBody(*this);
}

// May follow an earlier OnDisable: RemoveBody does nothing for a body that has no link.
void RigidBody::OnDestroy() { OnDisable(); }

void RigidBody::SetUseGravity(bool use) {
  useGravity = use;
  if (worldGravityKnown_ && worldGravity_ == use) return;
  Collider* collider = OwnCollider(*this);
  PhysicsScene* physics = GetScene().FindSystem<PhysicsScene>();
  // Without a body in the world only the field changes, and OnEnable later passes it on through
  // AddBody.
  if (collider && physics && physics->World().IsValid(collider->Id()) &&
      physics->World().HasBody(collider->Id())) {
    physics->World().SetUseGravity(collider->Id(), use);
    worldGravityKnown_ = true;
    worldGravity_ = use;
  }
}

Vec3 RigidBody::Velocity() const {
  Collider* collider = OwnCollider(*this);
  PhysicsScene* physics = GetScene().FindSystem<PhysicsScene>();
  if (!collider || !physics || !physics->World().IsValid(collider->Id()) ||
      !physics->World().HasBody(collider->Id())) {
    return Vec3(0.0f);
  }
  return physics->World().GetBody(collider->Id()).velocity;
}

// Unlike the gravity switch, a velocity set while there is no body is not kept for later.
void RigidBody::SetVelocity(const Vec3& velocity) {
  Collider* collider = OwnCollider(*this);
  PhysicsScene* physics = GetScene().FindSystem<PhysicsScene>();
  if (collider && physics && physics->World().IsValid(collider->Id()) &&
      physics->World().HasBody(collider->Id())) {
    physics->World().SetVelocity(collider->Id(), velocity);
  }
}

}  // namespace platform
