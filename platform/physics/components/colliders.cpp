// The collider components: registration with the scene's collision world and their shapes.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/assets/field_visitor.h"
#include "platform/core/time.h"
#include "platform/physics/components/box_collider.h"
#include "platform/physics/components/capsule_collider.h"
#include "platform/physics/components/capsule_hit.h"
#include "platform/physics/components/character_capsule.h"
#include "platform/physics/components/hex_prism_collider.h"
#include "platform/physics/components/physics_scene.h"
#include "platform/physics/components/sphere_collider.h"
#include "platform/scene/scene.h"

namespace platform {
namespace {

PhysicsScene& PhysicsOf(const Component& component) {
  return component.GetScene().System<PhysicsScene>();
}

// The larger horizontal scale, sign ignored, so a round cross-section stays round: x 2 and z -3
// give 3.
float Horizontal(const Vec3& scale) { return std::max(std::fabs(scale.x), std::fabs(scale.z)); }

}  // namespace

void Collider::Fields(FieldVisitor& visitor) {
  Field(visitor, "isTrigger", isTrigger);
  Field(visitor, "center", center);
}

// Registers on first use or when the id has gone stale. Otherwise the collider was only switched
// off, so its pose is brought up to date before it is switched on again; a size changed meanwhile
// needs RefreshShape.
void Collider::OnEnable() {
  PhysicsScene& physics = PhysicsOf(*this);
  if (id_.IsNull() || !physics.World().IsValid(id_)) {
    physics.Register(*this);
  } else {
    physics.World().SetPose(id_, PhysicsScene::PoseOf(*this));
    physics.World().SetEnabled(id_, true);
  }
}

// The collider stays in the world under the same id, ready for OnEnable to switch back on.
void Collider::OnDisable() {
  if (id_.IsNull()) return;
  PhysicsScene& physics = PhysicsOf(*this);
  if (physics.World().IsValid(id_)) physics.World().SetEnabled(id_, false);
}

void Collider::OnDestroy() {
  if (PhysicsScene* physics = GetScene().FindSystem<PhysicsScene>()) physics->Unregister(*this);
}

void Collider::RefreshShape() {
  if (id_.IsNull()) return;
  PhysicsScene& physics = PhysicsOf(*this);
  if (!physics.World().IsValid(id_)) return;
  physics.World().SetShape(id_, LocalShape());
  physics.World().SetTrigger(id_, isTrigger);
  physics.World().SetLayer(id_, GetSceneObject().Layer());
  physics.World().SetPose(id_, PhysicsScene::PoseOf(*this));
}

void BoxCollider::Fields(FieldVisitor& visitor) {
  Collider::Fields(visitor);
  Field(visitor, "size", size);
}

Shape BoxCollider::LocalShape() const {
  // The absolute value keeps the size from going negative under a mirroring scale: size 1 at scale
  // -2 gives 2.
  return Shape::Box(glm::abs(size * GetTransform().LossyScale()));
}

void SphereCollider::Fields(FieldVisitor& visitor) {
  Collider::Fields(visitor);
  Field(visitor, "radius", radius);
}

Shape SphereCollider::LocalShape() const {
  const Vec3 scale = glm::abs(GetTransform().LossyScale());
  // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, 3, 2) gives 1.5.
  return Shape::Sphere(radius * std::max({scale.x, scale.y, scale.z}));
}

void CapsuleCollider::Fields(FieldVisitor& visitor) {
  Collider::Fields(visitor);
  Field(visitor, "radius", radius);
  Field(visitor, "height", height);
}

Shape CapsuleCollider::LocalShape() const {
  const Vec3 scale = GetTransform().LossyScale();
  const float r = radius * Horizontal(scale);
  // The height includes both caps, so it cannot be less than twice the radius. Radius 0.5 and
  // height 2 at scale (3, 1, 1) give a radius of 1.5 and a height raised from 2 to 3.
  return Shape::Capsule(std::max(height * std::fabs(scale.y), 2.0f * r), r);
}

void HexPrismCollider::Fields(FieldVisitor& visitor) {
  Collider::Fields(visitor);
  FieldInRange(visitor, "width", width, 0.0f, kMaxWidth);
  Field(visitor, "radius", radius);
  Field(visitor, "height", height);
}

Shape HexPrismCollider::LocalShape() const {
  const Vec3 scale = glm::abs(GetTransform().LossyScale());
  // A positive width takes precedence over `radius`; a width of 0 selects the radius form below.
  // The lower limit on height applies before scaling.
  if (width > 0.0f) return Shape::HexPrismFromWidth(width * scale.x, std::max(height, 1e-4f) * scale.y);
  return Shape::HexPrism(std::max(radius, 1e-4f) * scale.x, std::max(height, 1e-4f) * scale.y);
}

void CharacterCapsule::Fields(FieldVisitor& visitor) {
  Collider::Fields(visitor);
  Field(visitor, "height", height);
  Field(visitor, "radius", radius);
  Field(visitor, "slopeLimit", slopeLimit);
  Field(visitor, "skinWidth", skinWidth);
}

Shape CharacterCapsule::LocalShape() const {
  const Vec3 scale = GetTransform().LossyScale();
  const float r = radius * Horizontal(scale);
  return Shape::Capsule(std::max(height * std::fabs(scale.y), 2.0f * r), r);
}

// Lets the world resolve the move, copies the result to the transform, then reports the contacts.
// When it returns early, IsGrounded() and Velocity() keep the values of the last completed move.
uint8_t CharacterCapsule::Move(const Vec3& displacement) {
  if (!IsActiveAndEnabled() || id_.IsNull()) return None;
  PhysicsScene& physics = PhysicsOf(*this);
  physics.SyncMovedTransforms();
  const CharacterSettings settings{slopeLimit, skinWidth};
  // The stored id starts out null, so the first move sends the settings, and so does the first one
  // after the collider gets a new id. The byte comparison works because the struct is two floats
  // without padding.
  if (!(settingsSentTo_ == id_) || std::memcmp(&settings, &sentSettings_, sizeof settings) != 0) {
    physics.World().SetCharacterSettings(id_, settings);
    settingsSentTo_ = id_;
    sentSettings_ = settings;
  }
  const CapsuleMove move = physics.World().MoveCapsule(id_, displacement);
  Transform& transform = GetTransform();
  const Vec3 target = transform.Position() + move.moved;
  const Transform* parent = transform.Parent();
  // The world reports displacement in world space, while the transform is set in its parent's
  // space.
  const Vec3 local = parent ? parent->InverseTransformPoint(target) : target;
  // Blocked all the way (or asked to stay): the object and everything under it stay unmarked.
  if (!Identical(local, transform.LocalPosition())) transform.SetLocalPosition(local);
  // Has to follow SetLocalPosition, which would otherwise leave the object marked as moved.
  transform.ClearPhysicsSync();  // the world already holds this pose
  const float dt = Time::DeltaTime();
  // Uses the distance really covered: 0.1 units in a 0.02 second step is 5 units per second. A
  // zero step gives zero instead of a division by zero.
  velocity_ = dt > 0.0f ? move.moved / dt : Vec3(0.0f);
  // Stored before the hits are reported, so OnCapsuleHit handlers see this move's grounding and
  // velocity. The world's flag bits have the same values as Flags and need no translation.
  lastFlags_ = move.flags;

  const float length = glm::length(displacement);
  // Direction and length describe the requested displacement, not the path after sliding.
  const Vec3 direction = length > 0.0f ? displacement / length : Vec3(0.0f);
  const auto& components = GetSceneObject().Components();
  for (const CapsuleContact& contact : move.contacts) {
    CapsuleHit hit{contact.point, contact.normal, PhysicsScene::FromUserData(contact.otherUserData),
                   direction, length};
    for (size_t i = 0; i < components.size(); ++i) {
      Component& component = *components[i];
      // Checked for each contact again, because a handler may have destroyed or disabled a
      // component since the last one.
      if (component.IsAlive() && component.IsActiveAndEnabled()) component.OnCapsuleHit(hit);
    }
  }
  return move.flags;
}

}  // namespace platform
