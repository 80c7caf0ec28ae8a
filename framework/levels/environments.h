#pragma once

#include <vector>

#include "framework/levels/environment.h"
#include "platform/assets/field_visitor.h"

namespace framework {

// The environment presets of a game, in order.
class Environments : public platform::DataAsset {
 public:
  static constexpr const char* kTypeName = "Environments";
  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& visitor) override {
    platform::Field(visitor, "environments", environments);
  }

  std::vector<Environment> environments;
};

}  // namespace framework
