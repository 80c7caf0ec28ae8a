#pragma once

#include "platform/assets/field_visitor.h"
#include "platform/render/components/material_asset.h"

namespace framework {

// A path decoration carried by an environment preset; no operation applies it yet.
struct EnvPath : platform::Reflected {
  void Fields(platform::FieldVisitor& visitor) override {
    platform::Field(visitor, "pathTemplate", pathTemplate);
    platform::Field(visitor, "pathMaterial", pathMaterial);
  }

  platform::TemplateRef pathTemplate;
  platform::AssetRef<platform::MaterialAsset> pathMaterial;
};

}  // namespace framework
