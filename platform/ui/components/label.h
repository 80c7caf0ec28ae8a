#pragma once

#include <string>

#include "platform/core/color.h"
#include "platform/scene/component.h"

namespace platform {

// A line (or lines) of text inside its rectangle.
class Label : public Component {
 public:
  enum class Alignment { Left = 0, Center = 1, Right = 2 };

  static constexpr const char* kTypeName = "Label";

  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;

  std::string text;
  float fontSize = 48.0f;  // canvas units
  Color color = Color::White();
  Alignment alignment = Alignment::Center;
  bool bold = false;
};

}  // namespace platform
