#pragma once

#include "platform/scene/component.h"

namespace game {

// An attachable component with no fields and no behaviour; scenes may carry it as a marker.
class Controller : public platform::Component {
 public:
  static constexpr const char* kTypeName = "Controller";
  const char* TypeName() const override { return kTypeName; }
  void OnStart() override;
  void OnFrame() override;
};

}  // namespace game
