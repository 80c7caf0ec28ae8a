#pragma once

#include <vector>

#include "game/characters/character_names.h"
#include "game/characters/character_settings.h"
#include "platform/assets/field_visitor.h"

namespace game {

// A level's cast, for level authoring: the characters' looks and the opponent name pool.
class LevelCharSettings : public platform::DataAsset {
 public:
  static constexpr const char* kTypeName = "LevelCharSettings";
  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& visitor) override;

  std::vector<platform::AssetRef<CharacterSettings>> characterSettings;
  platform::AssetRef<CharacterNames> characterNames;
};

}  // namespace game
