#pragma once

#include "platform/core/color.h"
#include "platform/scene/component.h"

namespace platform {

// The sea around the scene: a surface at this object's height out to the horizon, with waves
// drawn by the renderer. One per scene; the first active one counts.
class SeaSurface : public Component {
 public:
  static constexpr const char* kTypeName = "SeaSurface";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;

  Color deepColor{0.05f, 0.28f, 0.45f, 1.0f};
  Color shallowColor{0.18f, 0.55f, 0.7f, 1.0f};
  float waveStrength = 1.0f;  // 0 = flat
};

}  // namespace platform
