#include "platform/scene/transform.h"

#include <algorithm>

#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace platform {

Transform* Transform::Root() {
  Transform* node = this;
  while (node->parent_) node = node->parent_;
  return node;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  // The walk starts at this node, so a transform counts as a child of itself.
  for (const Transform* node = this; node; node = node->parent_) {
    if (node == &ancestor) return true;
  }
  return false;
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  const Vec3 worldPosition = Position();
  const Quat worldRotation = Rotation();
  const Vec3 worldScale = LossyScale();
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    if (parent_) {
      const Quat parentRotation = parent_->Rotation();
      const Vec3 parentScale = parent_->LossyScale();
      localRotation_ = glm::normalize(glm::inverse(parentRotation) * worldRotation);
      localPosition_ = parent_->InverseTransformPoint(worldPosition);
      localScale_ = worldScale / glm::max(parentScale, Vec3(1e-6f));
    } else {
      localPosition_ = worldPosition;
      localRotation_ = worldRotation;
      localScale_ = worldScale;
    }
  }
  // Also when the local values stay: a kept world matrix no longer is parent * local.
  localMatrixDirty_ = true;
  MarkDirty();
  GetSceneObject().RefreshActive();
}

void Transform::SetLocalPosition(const Vec3& position) {
  localPosition_ = position;
  MarkLocalChanged();
}
void Transform::SetLocalRotation(const Quat& rotation) {
  localRotation_ = rotation;
  MarkLocalChanged();
}
void Transform::SetLocalScale(const Vec3& scale) {
  localScale_ = scale;
  MarkLocalChanged();
}

void Transform::MarkDirty() {
  if (subtreeDirty_) return;  // marked before and untouched since: below is all dirty already
  worldDirty_ = true;
  worldRotationDirty_ = true;
  if (tracksPhysics_ && !physicsDirty_) GetScene().QueueMovedTransform(*this);
  physicsDirty_ = true;
  for (Transform* child : children_) child->MarkDirty();
  subtreeDirty_ = true;
}

void Transform::ForgetMarkedAncestors() const {
  // Every descendant of a wholly dirty node is wholly dirty, so the marked nodes form the top
  // of this node's ancestor chain and the walk stops at the first unmarked one.
  for (const Transform* node = this; node && node->subtreeDirty_; node = node->parent_) {
    node->subtreeDirty_ = false;
  }
}

Mat4 Transform::BuildLocalMatrix() const {
  // Kept as the product of three matrices: a matrix built straight from the three values, made
  // to match this product bit for bit (signed zeros included), measured slower than the product.
  return glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
         glm::scale(Mat4(1.0f), localScale_);
}

const Mat4& Transform::BuildLocalMatrixInto(TransformCaches::World& world, Mat4& scratch) const {
  // Most transforms are built once after their local values change and keep no local matrix. A
  // rebuild of unchanged local values (a parent moved) starts keeping it.
  if (!world.localMatrix && !localMatrixDirty_) world.localMatrix = TransformCaches::Current().localMatrices.Take();
  localMatrixDirty_ = false;
  Mat4& local = world.localMatrix ? *world.localMatrix : scratch;
  local = BuildLocalMatrix();
  return local;
}

Vec4 Transform::FreshLocalColumn() const {
  TransformCaches::World& world = WorldEntry();
  if (world.localMatrix) return BuildLocalMatrixInto(world, *world.localMatrix)[3];
  const bool keepsFromNowOn = !localMatrixDirty_;
  if (!keepsFromNowOn) {
    localMatrixDirty_ = false;
    return BuildLocalMatrix()[3];
  }
  world.localMatrix = TransformCaches::Current().localMatrices.Take();
  return BuildLocalMatrixInto(world, *world.localMatrix)[3];
}

void Transform::ReleaseCaches() {
  if (!world_) return;
  TransformCaches& caches = TransformCaches::Current();
  if (world_->localMatrix) caches.localMatrices.Give(world_->localMatrix);
  caches.worlds.Give(world_);
  world_ = nullptr;
  localMatrixDirty_ = true;
  worldDirty_ = true;
  worldRotationDirty_ = true;
}

void Transform::RebuildWorld() const {
  // Ancestors still marked wholly dirty are world-dirty too, so the parent chain below rebuilds
  // (and unmarks) each of them.
  subtreeDirty_ = false;
  TransformCaches::World& world = WorldEntry();
  if (!parent_) {
    // A root's world matrix is its local matrix, so it is rebuilt only when the values change.
    if (localMatrixDirty_) {
      world.localToWorld = BuildLocalMatrix();
      localMatrixDirty_ = false;
    }
  } else {
    const Mat4& parentWorld = parent_->LocalToWorld();
    // Without a kept local matrix the world matrix holds the local one until the product.
    const Mat4& local = LocalMatrix(world, world.localToWorld);
    world.localToWorld = parentWorld * local;
  }
  worldDirty_ = false;
}

void Transform::UpdateWorldRotation() const {
  // A root parent answers without unmarking itself, so the marks above are cleared here.
  ForgetSubtreeDirty();
  WorldEntry().rotation = glm::normalize(parent_->Rotation() * localRotation_);
  worldRotationDirty_ = false;
}

namespace {

// Column `column` of a matrix product parent * local, given that column of local: the same
// operations in the same order as the matrix product, so the bits match its last column.
Vec4 ProductColumn(const Mat4& parent, const Vec4& column) {
  return parent[0] * column[0] + parent[1] * column[1] + parent[2] * column[2] +
         parent[3] * column[3];
}

}  // namespace

Vec3 Transform::ComposedPosition() const {
  // Only the translation column of the world matrix; the rest waits for a reader that needs it.
  const TransformCaches::World& world = WorldEntry();
  const Vec4 local = world.localMatrix && !localMatrixDirty_ ? (*world.localMatrix)[3] : FreshLocalColumn();
  return Vec3(ProductColumn(parent_->LocalToWorld(), local));
}

Quat Transform::Rotation() const {
  if (!parent_) return localRotation_;
  if (worldRotationDirty_) UpdateWorldRotation();
  return world_->rotation;
}

Vec3 Transform::LossyScale() const {
  // Multiplies scales per axis up the chain without caching: 2 under a parent of 3 gives 6.
  // Rotations between the levels are ignored.
  return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vec3& position) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const Quat& rotation) {
  SetLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * rotation)
                           : rotation);
}

void Transform::SetPositionAndRotation(const Vec3& position, const Quat& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  return Vec3(LocalToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  // The w of 1 makes the translation apply, as a point needs.
  return Vec3(WorldToLocal() * Vec4(world, 1.0f));
}

}  // namespace platform
