#pragma once

#include <string>

#include "platform/core/color.h"
#include "platform/scene/component.h"

namespace platform {

// A flat picture in the world, tinted by a colour.
class SpriteRenderer : public Component {
 public:
  static constexpr const char* kTypeName = "SpriteRenderer";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;

  std::string sprite;
  Color color = Color::White();
};

}  // namespace platform
