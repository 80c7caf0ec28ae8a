#pragma once

#include "platform/core/color.h"
#include "platform/scene/component.h"

namespace platform {

// An outline around the object's mesh, drawn while the component is enabled. Re-enabling it
// restarts its pulse.
class HighlightEffect : public Component {
 public:
  static constexpr const char* kTypeName = "HighlightEffect";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;
  void OnEnable() override { pulseAge = 0.0f; }
  void OnFrame() override;

  Color outlineColor{1.0f, 1.0f, 1.0f, 1.0f};
  float width = 0.06f;     // outline thickness in world units
  float pulseAge = 0.0f;   // seconds since it was last switched on (runtime)
};

}  // namespace platform
