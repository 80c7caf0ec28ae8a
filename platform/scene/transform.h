#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/transform_caches.h"

namespace platform {

// Position, rotation and scale of a scene object, local to its parent. World values are derived
// and cached; changing a transform marks it and its descendants dirty.
class Transform : public Component {
 public:
  static constexpr const char* kTypeName = "Transform";
  Transform() = default;
  ~Transform() override {
    if (world_) ReleaseCaches();
  }
  const char* TypeName() const override { return kTypeName; }

  Transform* Parent() const { return parent_; }
  const std::vector<Transform*>& Children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* Child(int index) const { return children_[static_cast<size_t>(index)]; }
  // Room for `count` children in all, so attaching them later does not grow the list.
  void ReserveChildren(size_t count) { children_.reserve(count); }
  Transform* Root();
  bool IsChildOf(const Transform& ancestor) const;
  // Reparents; with keepWorld the world pose stays, otherwise the local values stay.
  void SetParent(Transform* parent, bool keepWorld = true);

  const Vec3& LocalPosition() const { return localPosition_; }
  const Quat& LocalRotation() const { return localRotation_; }
  const Vec3& LocalScale() const { return localScale_; }
  Vec3 LocalEulerAngles() const { return math::ToEulerDegrees(localRotation_); }
  void SetLocalPosition(const Vec3& position);
  void SetLocalRotation(const Quat& rotation);
  void SetLocalScale(const Vec3& scale);
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::FromEulerDegrees(degrees)); }

  Vec3 Position() const {
    if (!parent_) return localPosition_;
    if (!worldDirty_) return Vec3(world_->localToWorld[3]);
    return ComposedPosition();
  }
  Quat Rotation() const;
  Vec3 EulerAngles() const { return math::ToEulerDegrees(Rotation()); }
  Vec3 LossyScale() const;
  void SetPosition(const Vec3& position);
  void SetRotation(const Quat& rotation);
  void SetEulerAngles(const Vec3& degrees) { SetRotation(math::FromEulerDegrees(degrees)); }
  void SetPositionAndRotation(const Vec3& position, const Quat& rotation);

  Vec3 Forward() const { return Rotation() * math::kForward; }
  Vec3 Right() const { return Rotation() * math::kRight; }
  Vec3 Up() const { return Rotation() * math::kUp; }

  const Mat4& LocalToWorld() const {
    UpdateWorld();
    return world_->localToWorld;
  }
  Mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  // Directions ignore scale and position.
  Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const {
    return glm::inverse(Rotation()) * world;
  }

  // Moves that the physics world must see set this; the collision layer clears it.
  bool NeedsPhysicsSync() const { return physicsDirty_; }
  void ClearPhysicsSync() {
    physicsDirty_ = false;
    ForgetSubtreeDirty();
  }
  // Transforms with colliders ask to be queued on the scene when they move.
  void SetTracksPhysics(bool tracks) { tracksPhysics_ = tracks; }
  bool TracksPhysics() const { return tracksPhysics_; }

 private:
  friend class SceneObject;
  friend class Scene;
  friend class ObjectRecycler;

  void MarkDirty();
  // The local values changed: the local matrix is rebuilt at its next use.
  void MarkLocalChanged() {
    localMatrixDirty_ = true;
    MarkDirty();
  }
  // This node is no longer wholly dirty, so neither are the subtrees of its ancestors.
  void ForgetSubtreeDirty() const {
    if (subtreeDirty_) ForgetMarkedAncestors();
  }
  void ForgetMarkedAncestors() const;
  Mat4 BuildLocalMatrix() const;
  // The local matrix of a child: the one kept in `world`, or built (into `scratch` unless
  // `world` keeps it from now on).
  const Mat4& LocalMatrix(TransformCaches::World& world, Mat4& scratch) const {
    if (world.localMatrix && !localMatrixDirty_) return *world.localMatrix;
    return BuildLocalMatrixInto(world, scratch);
  }
  const Mat4& BuildLocalMatrixInto(TransformCaches::World& world, Mat4& scratch) const;
  // The last column of a child's local matrix when none is kept up to date, under the same
  // keeping rule.
  Vec4 FreshLocalColumn() const;
  TransformCaches::World& WorldEntry() const {
    if (!world_) [[unlikely]] world_ = TransformCaches::Current().worlds.Take();
    return *world_;
  }
  // Gives the cache entries back (a transform parked for reuse or destroyed); the world values
  // are rebuilt at their next read.
  void ReleaseCaches();
  void UpdateWorld() const {
    if (worldDirty_) RebuildWorld();
  }
  void RebuildWorld() const;
  // A child's world position while its world matrix is out of date.
  Vec3 ComposedPosition() const;
  void UpdateWorldRotation() const;
  void DetachFromParent();

  // The fields that moves, dirty marks and position reads touch come first, so that those
  // mostly meet one cache line of the transform.
  // The local values changed since the local matrix was last built.
  mutable bool localMatrixDirty_ = true;
  // The world matrix and the world rotation are rebuilt apart: position reads need no rotation.
  mutable bool worldDirty_ = true;
  mutable bool worldRotationDirty_ = true;
  bool physicsDirty_ = true;
  // Set by MarkDirty: this node and every descendant are world- and physics-dirty, so marking
  // any of them again changes nothing. Cleared when any of them is rebuilt or synced.
  mutable bool subtreeDirty_ = false;
  bool tracksPhysics_ = false;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_ = math::Identity();
  Vec3 localScale_{1.0f};
  // World matrix and rotation (and, for a child a moving parent rebuilds, its local matrix), taken
  // at the first read that builds them: most transforms of a big board are never read that way.
  mutable TransformCaches::World* world_ = nullptr;
};

}  // namespace platform
