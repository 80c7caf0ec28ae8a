#pragma once

#include "platform/scene/component.h"

namespace game {

// A water pickup on a child of a gallon's root, beside a trigger volume. The first player or
// opponent that touches it gets a full tank and takes off again; the gallon is then removed.
class WaterGallon : public platform::Component {
 public:
  static constexpr const char* kPlayerTag = "Player";
  static constexpr const char* kOpponentTag = "Opponent";

  static constexpr const char* kTypeName = "WaterGallon";

  const char* TypeName() const override { return kTypeName; }
  void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace game
