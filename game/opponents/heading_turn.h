#pragma once

#include "platform/core/math.h"

namespace platform {
class Transform;
}  // namespace platform

namespace game {

// An opponent's model easing toward facing a point while keeping only its heading (no pitch, no
// roll). The turn is worked out on the model's world rotation, composed with its parent's, and
// written back as a local rotation. Every opponent turns every frame, so the reads of the world
// pose take shortcuts where these give exactly the bits of the full composition, and a turn that
// starts as the one before did, or arrives at its world rotation or heading, reuses what
// followed from it.
class HeadingTurn {
 public:
  // How far toward the look rotation one turn goes.
  static constexpr float kTurnFraction = 0.3f;

  // Eases `model` toward facing `point`. A model already at `point` keeps its rotation.
  void Toward(platform::Transform& model, const platform::Vec3& point);

  // Whether the last turn measured the way from `from` to `point` (the same bits); then
  // MeasuredLength and MeasuredUnit are that way's glm::length and its direction over it.
  bool Measured(const platform::Vec3& from, const platform::Vec3& point) const;
  float MeasuredLength() const { return length_; }
  const platform::Vec3& MeasuredUnit() const { return unit_; }

  // model.Position(), bit for bit. A model at the origin of a parentless root stands where the
  // root does; that is read off the root's own values without rebuilding either world pose
  // (which the turn makes stale again at once).
  static platform::Vec3 WorldPosition(const platform::Transform& model);

 private:
  // Works out the turn from `from` toward `direction`, which differs from the one before.
  void Turn(const platform::Quat& from, const platform::Vec3& direction, bool parented,
            const platform::Quat& parentRotation, bool sameParent);
  // Brings local_ up to date for a turn to `world` under a parent turned by `parentRotation` (or
  // under none); `sameParent` says that parent is the one of the turn before.
  void Settle(const platform::Quat& world, bool parented, const platform::Quat& parentRotation,
              bool sameParent);

  // The last turn: what it started from and arrived at, under which parent, and the local
  // rotation written.
  bool known_ = false;
  bool parented_ = false;
  platform::Quat parentRotation_ = platform::math::Identity();
  platform::Vec3 direction_{0.0f};
  // The way the last turn measured, and its length and unit direction.
  bool measured_ = false;
  platform::Vec3 measuredFrom_{0.0f};
  platform::Vec3 measuredPoint_{0.0f};
  float length_ = 0.0f;
  platform::Vec3 unit_{0.0f};
  platform::Quat from_ = platform::math::Identity();
  platform::Quat world_ = platform::math::Identity();
  float heading_ = 0.0f;
  platform::Quat local_ = platform::math::Identity();
};

}  // namespace game
