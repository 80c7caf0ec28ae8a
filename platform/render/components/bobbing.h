#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace platform {

// Floats its object gently up and down (and turns it) around where it started, in game time,
// each object at its own phase. For pickups and other things that should catch the eye.
class Bobbing : public Component {
 public:
  static constexpr const char* kTypeName = "Bobbing";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;
  void OnStart() override;
  void OnFrame() override;

  float amplitude = 0.12f;     // world units up and down
  float period = 1.6f;         // seconds per bob
  float turnSpeed = 45.0f;     // degrees per second about the vertical

 private:
  Vec3 basePosition_{0.0f};
  Vec3 baseAngles_{0.0f};
  double startTime_ = 0.0;
  float phase_ = 0.0f;
};

}  // namespace platform
