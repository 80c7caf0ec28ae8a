#pragma once

#include "platform/assets/field_visitor.h"
#include "platform/core/color.h"
#include "platform/render/components/material_asset.h"

namespace framework {

// What the main camera clears to under an environment preset.
struct CameraBackground : platform::Reflected {
  // Clear modes as preset files number them.
  enum class ClearMode { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

  void Fields(platform::FieldVisitor& visitor) override;

  ClearMode backgroundType = ClearMode::Skybox;
  platform::AssetRef<platform::MaterialAsset> skybox;  // the sky when clearing to the sky box
  bool sameColorAsFog = true;                          // background colour = the fog colour
  platform::Color cameraColor;                         // background colour otherwise
};

}  // namespace framework

namespace platform {
template <>
struct EnumTraits<framework::CameraBackground::ClearMode> {
  static EnumInfo Info() {
    static const EnumEntry entries[] = {
        {"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4}};
    return {entries, 4};
  }
};
}  // namespace platform

inline void framework::CameraBackground::Fields(platform::FieldVisitor& visitor) {
  platform::Field(visitor, "backgroundType", backgroundType);
  platform::Field(visitor, "skybox", skybox);
  platform::Field(visitor, "sameColorAsFog", sameColorAsFog);
  platform::Field(visitor, "cameraColor", cameraColor);
}
