#pragma once

#include <cstdint>
#include <vector>

#include "platform/assets/field_visitor.h"
#include "platform/core/math.h"

namespace game {

// A level's set-up, for level authoring: opponent count, match length and start positions.
class LevelSettings : public platform::DataAsset {
 public:
  static constexpr const char* kTypeName = "LevelSettings";
  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& visitor) override;

  int32_t numberOfAI = 0;
  float time = 0.0f;  // seconds
  std::vector<platform::Vec3> startPositions;
};

}  // namespace game
