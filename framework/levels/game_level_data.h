#pragma once

#include "platform/assets/field_visitor.h"

namespace platform {
class Scene;
}

namespace framework {

// One level of the level list: a template of the level's scene objects.
class GameLevelData : public platform::DataAsset {
 public:
  static constexpr const char* kTypeName = "GameLevelData";
  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& visitor) override;

  // Loads the level's content into `scene`: a copy of levelObjects at the world origin with no
  // parent; nothing when no template is set. Level types that load differently override it.
  virtual void LoadData(platform::Scene& scene);

  platform::TemplateRef levelObjects;
};

}  // namespace framework
