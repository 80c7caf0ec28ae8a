#pragma once

#include "platform/scene/component.h"

namespace platform {

// A group of UI elements drawn with one opacity (children multiply it in).
class Panel : public Component {
 public:
  static constexpr const char* kTypeName = "Panel";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;

  float alpha = 1.0f;
  bool blocksInput = true;
};

}  // namespace platform
