#pragma once

#include <string>

#include "platform/core/color.h"
#include "platform/scene/component.h"

namespace platform {

// A filled rectangle (or a named built-in shape such as "Circle" or "Ring") in a colour.
class Image : public Component {
 public:
  static constexpr const char* kTypeName = "Image";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;

  std::string sprite;  // "" for a plain rectangle
  Color color = Color::White();
  float cornerRadius = 0.0f;
};

}  // namespace platform
