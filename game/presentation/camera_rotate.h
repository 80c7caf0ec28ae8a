#pragma once

#include "platform/assets/field_visitor.h"
#include "platform/scene/component.h"

namespace game {

// Spins its object about its own vertical axis at a constant rate.
class CameraRotate : public platform::Component {
 public:
  const char* TypeName() const override { return "CameraRotate"; }
  void Fields(platform::FieldVisitor& visitor) override;
  void OnFrame() override;

  float speed = 0.0f;  // degrees per second
};

}  // namespace game
