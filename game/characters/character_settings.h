#pragma once

#include "platform/assets/field_visitor.h"
#include "platform/core/color.h"
#include "platform/render/components/material_asset.h"

namespace game {

// The looks of one character: its leaderboard swatch and the materials its land is dressed in.
class CharacterSettings : public platform::DataAsset {
 public:
  static constexpr const char* kTypeName = "CharacterSettings";
  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& visitor) override;

  platform::Color color;                                  // leaderboard swatch
  platform::AssetRef<platform::MaterialAsset> baseColor;  // top of every owned tile; tints bursts
  platform::AssetRef<platform::MaterialAsset> grassOneMaterial;  // grass slots 0 and 2
  platform::AssetRef<platform::MaterialAsset> grassTwoMaterial;  // grass slot 1
  platform::AssetRef<platform::MaterialAsset> treeMaterial;      // tree slot 0
};

}  // namespace game
