#pragma once

#include "platform/assets/field_visitor.h"
#include "platform/scene/component.h"

namespace game {

// Spins its object about its own vertical axis at a constant rate.
class CameraRotate : public platform::Component {
 public:
  static constexpr const char* kTypeName = "CameraRotate";
  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& visitor) override;
  void OnFrame() override;

  float speed = 0.0f;  // degrees per second
};

}  // namespace game
