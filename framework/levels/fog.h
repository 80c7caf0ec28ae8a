#pragma once

#include "platform/assets/field_visitor.h"
#include "platform/core/color.h"

namespace framework {

// The global fog of an environment preset.
struct Fog : platform::Reflected {
  void Fields(platform::FieldVisitor& visitor) override {
    platform::Field(visitor, "fog", fog);
    platform::Field(visitor, "fogDistance", fogDistance);
    platform::Field(visitor, "fogColor", fogColor);
  }

  bool fog = false;
  float fogDistance = 0.0f;  // written as the fog density
  platform::Color fogColor;
};

}  // namespace framework
