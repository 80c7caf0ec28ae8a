#pragma once

#include "platform/core/color.h"
#include "platform/scene/component.h"

namespace platform {

// A light source. A directional light shines along its transform's +z; the renderer lights the
// scene with the first active directional light it finds.
class Light : public Component {
 public:
  enum class Type { Directional = 0, Point = 1 };

  static constexpr const char* kTypeName = "Light";

  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;

  Type type = Type::Directional;
  Color color{1.0f, 0.97f, 0.92f, 1.0f};
  float intensity = 0.7f;
};

}  // namespace platform
