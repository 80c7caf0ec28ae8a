#pragma once

#include "platform/assets/field_visitor.h"
#include "platform/core/color.h"

namespace framework {

// The ambient light of an environment preset.
struct EnvLighting : platform::Reflected {
  // Ambient modes as preset files number them.
  enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3, Custom = 4 };

  void Fields(platform::FieldVisitor& visitor) override;

  AmbientMode ambientMode = AmbientMode::Skybox;
  platform::Color ambientColor;  // used in flat mode
  float intensityMultiplier = 1.0f;
};

}  // namespace framework

namespace platform {
template <>
struct EnumTraits<framework::EnvLighting::AmbientMode> {
  static EnumInfo Info() {
    static const EnumEntry entries[] = {{"Skybox", 0}, {"Trilight", 1}, {"Flat", 3}, {"Custom", 4}};
    return {entries, 4};
  }
};
}  // namespace platform

inline void framework::EnvLighting::Fields(platform::FieldVisitor& visitor) {
  platform::Field(visitor, "ambientMode", ambientMode);
  platform::Field(visitor, "ambientColor", ambientColor);
  platform::Field(visitor, "intensityMultiplier", intensityMultiplier);
}
