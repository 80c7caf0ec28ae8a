#include "game/opponents/heading_turn.h"

#include <cmath>
#include <cstring>

#include "platform/scene/transform.h"

namespace game {

using platform::Quat;
using platform::Vec3;
namespace math = platform::math;

namespace {

constexpr float kZeroDirectionSquared = 1e-10f;

// Rotation and scale components below this keep every entry of a pose matrix finite, so the
// entries times zero are zeros.
constexpr float kModerate = 1e6f;

bool Moderate(float value) { return std::fabs(value) < kModerate; }  // false for NaN
bool Moderate(const Vec3& v) { return Moderate(v.x) && Moderate(v.y) && Moderate(v.z); }
bool Moderate(const Quat& q) { return Moderate(q.w) && Moderate(q.x) && Moderate(q.y) && Moderate(q.z); }

// Adding a zero of either sign leaves a finite, non-zero coordinate exactly as it is.
bool FiniteNonZero(float value) { return value != 0.0f && std::isfinite(value); }
bool FiniteNonZero(const Vec3& v) { return FiniteNonZero(v.x) && FiniteNonZero(v.y) && FiniteNonZero(v.z); }

template <typename T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// (1, +0, +0, +0) exactly, whose inverse is exactly (1, -0, -0, -0): conjugated, over a squared
// length of exactly 1.
bool ExactIdentity(const Quat& q) {
  return q.w == 1.0f && q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && !std::signbit(q.x) &&
         !std::signbit(q.y) && !std::signbit(q.z);
}

Quat InverseOf(const Quat& rotation) {
  return ExactIdentity(rotation) ? Quat(1.0f, -0.0f, -0.0f, -0.0f) : glm::inverse(rotation);
}

bool FiniteNonZero(const Quat& q) {
  return FiniteNonZero(q.w) && FiniteNonZero(q.x) && FiniteNonZero(q.y) && FiniteNonZero(q.z);
}

// rotation * q. The exact identity's products with finite non-zero parts keep them as they are,
// and adding those products' zeros changes nothing.
Quat Composed(const Quat& rotation, const Quat& q) {
  return ExactIdentity(rotation) && FiniteNonZero(q) ? q : rotation * q;
}

// InverseOf(rotation) * level for a level from FromHeadingDegrees. Under the exact identity a
// level (w, +0, y, +0) with finite non-zero w and y comes out as it went in: the zero parts sum
// signed zeros that always give +0.
Quat UnderInverseOf(const Quat& rotation, const Quat& level) {
  const bool headingOnly = FiniteNonZero(level.w) && FiniteNonZero(level.y) &&
                           SameBits(level.x, 0.0f) && SameBits(level.z, 0.0f);
  return ExactIdentity(rotation) && headingOnly ? level : InverseOf(rotation) * level;
}

}  // namespace

Vec3 HeadingTurn::WorldPosition(const platform::Transform& model) {
  // The composed pose adds to the root's position only products of zeros with matrix entries
  // built from the model's rotation and the root's rotation and scale.
  const platform::Transform* root = model.Parent();
  if (!root || root->Parent() || model.LocalPosition() != Vec3(0.0f) ||
      !Moderate(model.LocalRotation()) || !Moderate(root->LocalRotation()) ||
      !Moderate(root->LocalScale())) {
    return model.Position();
  }
  const Vec3& position = root->LocalPosition();
  return FiniteNonZero(position) ? position : model.Position();
}

bool HeadingTurn::Measured(const Vec3& from, const Vec3& point) const {
  return measured_ && SameBits(from, measuredFrom_) && SameBits(point, measuredPoint_);
}

void HeadingTurn::Toward(platform::Transform& model, const Vec3& point) {
  const Vec3 position = WorldPosition(model);
  const Vec3 direction = point - position;
  measured_ = !(glm::dot(direction, direction) < kZeroDirectionSquared);  // NaN ways turn too
  if (!measured_) return;
  // The same direction has the same length and unit direction, worked out by the turn before.
  measuredFrom_ = position;
  measuredPoint_ = point;
  const platform::Transform* parent = model.Parent();
  const Quat parentRotation = parent ? parent->Rotation() : math::Identity();
  const bool sameParent =
      known_ && (parent != nullptr) == parented_ && SameBits(parentRotation, parentRotation_);
  const Quat from = model.LocalRotation();
  // A model held still on a settled heading turns from the same rotation in the same direction
  // as before.
  if (!sameParent || !SameBits(direction, direction_) || !SameBits(from, from_))
    Turn(from, direction, parent != nullptr, parentRotation, sameParent);
  model.SetLocalRotation(local_);
}

void HeadingTurn::Turn(const Quat& from, const Vec3& direction, bool parented,
                       const Quat& parentRotation, bool sameParent) {
  length_ = glm::length(direction);
  unit_ = direction / length_;
  const Quat look = length_ < math::kLookRotationMinLength ? math::Identity()
                                                           : math::LookRotationAlong(unit_, math::kUp);
  const Quat eased = math::Nlerp(from, look, kTurnFraction);
  // The heading is read off the world rotation the eased one would give, composed as the
  // transform composes it, so the model is written once and its world pose is not rebuilt in
  // between.
  const Quat world = parented ? math::Normalize(Composed(parentRotation, eased)) : eased;
  Settle(world, parented, parentRotation, sameParent);
  direction_ = direction;
  from_ = from;
}

void HeadingTurn::Settle(const Quat& world, bool parented, const Quat& parentRotation,
                         bool sameParent) {
  // Settled on a heading, a model arrives at the same world rotation or the same heading frame
  // after frame; the arc tangent, the sine and cosine and the last normalisation are then known.
  if (!sameParent || !SameBits(world, world_)) {
    const float heading = math::HeadingDegrees(world);
    if (!sameParent || !SameBits(heading, heading_)) {
      const Quat level = math::FromHeadingDegrees(heading);
      local_ = parented ? math::Normalize(UnderInverseOf(parentRotation, level)) : level;
    }
    heading_ = heading;
  }
  world_ = world;
  parented_ = parented;
  parentRotation_ = parentRotation;
  known_ = true;
}

}  // namespace game
