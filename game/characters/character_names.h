#pragma once

#include <string>
#include <vector>

#include "platform/assets/field_visitor.h"

namespace game {

// The pool the match draws opponent names from.
class CharacterNames : public platform::DataAsset {
 public:
  static constexpr const char* kTypeName = "CharacterNames";
  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& visitor) override;

  std::vector<std::string> names;
};

}  // namespace game
