#pragma once

#include "platform/core/color.h"
#include "platform/scene/component.h"

namespace platform {

// A one-shot burst of particles drawn by the renderer from the moment its object is created.
class ParticleEffect : public Component {
 public:
  static constexpr const char* kTypeName = "ParticleEffect";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;
  void OnEnable() override { age = 0.0f; }
  void OnFrame() override;

  Color startColor = Color::White();
  float lifetime = 1.0f;  // seconds the burst is visible
  int count = 24;         // particles per burst
  float speed = 3.0f;     // initial speed of the particles
  float age = 0.0f;       // seconds since the burst started (runtime)
};

}  // namespace platform
