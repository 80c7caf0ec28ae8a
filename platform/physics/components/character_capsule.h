#pragma once

#include <cstdint>

#include "platform/physics/character_settings.h"
#include "platform/physics/components/collider.h"

namespace platform {

// The character capsule: moves by a displacement with collide-and-slide and tells where it
// touched something. Disabled, it moves nothing and is not hit.
class CharacterCapsule : public Collider {
 public:
  enum Flags : uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };

  static constexpr const char* kTypeName = "CharacterCapsule";

  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;
  Shape LocalShape() const override;

  // Moves the object by up to `displacement`; returns the Flags bits of this move and reports
  // each contact to the object's components (OnCapsuleHit).
  uint8_t Move(const Vec3& displacement);
  bool IsGrounded() const { return (lastFlags_ & Below) != 0; }
  // Actual displacement of the last move divided by the step it was made in.
  Vec3 Velocity() const { return velocity_; }

  float height = 2.0f;
  float radius = 0.5f;
  float slopeLimit = 45.0f;  // degrees
  float skinWidth = 0.02f;

 private:
  uint8_t lastFlags_ = None;
  // What the world was last told for this capsule, so that unchanged settings are not sent
  // again every move.
  ColliderId settingsSentTo_{};
  CharacterSettings sentSettings_{};
  Vec3 velocity_{0.0f};
};

}  // namespace platform
