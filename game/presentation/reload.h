#pragma once

#include "platform/scene/component.h"

namespace game {

// A control action that restarts the match: reloads the active scene by its index.
class Reload : public platform::Component {
 public:
  const char* TypeName() const override { return "Reload"; }

  void ReloadScene();
};

}  // namespace game
