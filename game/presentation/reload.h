#pragma once

#include "platform/scene/component.h"

namespace game {

// A control action that restarts the match: reloads the active scene by its index.
class Reload : public platform::Component {
 public:
  static constexpr const char* kTypeName = "Reload";
  const char* TypeName() const override { return kTypeName; }

  void ReloadScene();
};

}  // namespace game
