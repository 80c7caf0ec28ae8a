#pragma once

#include "platform/render/components/blob_shadow.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace game {

// A water pickup on a child of a gallon's root, beside a trigger volume. The first player or
// opponent that touches it gets a full tank and takes off again; the gallon is then removed.
class WaterGallon : public platform::Component {
 public:
  static constexpr const char* kPlayerTag = "Player";
  static constexpr const char* kOpponentTag = "Opponent";

  static constexpr const char* kTypeName = "WaterGallon";

  const char* TypeName() const override { return kTypeName; }
  void OnStart() override;
  // Tells the gallon's shadow where the ground under it is, after everything has moved.
  void OnLateFrame() override;
  void OnTriggerEnter(platform::Collider& other) override;

 private:
  platform::Ref<platform::BlobShadow> shadow;  // on the gallon's root, if it has one
};

}  // namespace game
