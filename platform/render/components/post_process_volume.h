#pragma once

#include "platform/scene/component.h"

namespace platform {

// Full-screen colour adjustments. Saturation runs from -100 (grey) through 0 (unchanged) to 100.
class PostProcessVolume : public Component {
 public:
  static constexpr const char* kTypeName = "PostProcessVolume";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;

  // Whether the volume's profile carries a colour-saturation setting at all.
  bool hasColorSaturation = true;
  float saturation = 0.0f;
};

}  // namespace platform
