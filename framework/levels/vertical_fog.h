#pragma once

#include "platform/assets/field_visitor.h"
#include "platform/core/color.h"

namespace framework {

// A fog plane spawned at a height, with its material's fog properties.
struct VerticalFog : platform::Reflected {
  void Fields(platform::FieldVisitor& visitor) override {
    platform::Field(visitor, "verticalFog", verticalFog);
    platform::Field(visitor, "vFogTemplate", vFogTemplate);
    platform::Field(visitor, "vFogItensity", vFogItensity);
    platform::Field(visitor, "vFogHeight", vFogHeight);
    platform::Field(visitor, "fogColor", fogColor);
  }

  bool verticalFog = false;
  platform::TemplateRef vFogTemplate;  // a plane with a renderer
  float vFogItensity = 0.0f;           // the material's "_IntersectionThresholdMax"
  float vFogHeight = 0.0f;             // world y of the plane
  platform::Color fogColor;            // the material's "_Color"
};

}  // namespace framework
