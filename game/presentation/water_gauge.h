#pragma once

#include "platform/assets/field_visitor.h"
#include "platform/core/color.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/components/image.h"
#include "platform/ui/components/rect_transform.h"

namespace game {

class WaterJet;

// The HUD's gauge of the player's tank: a bar filled to the share of water left, which turns to
// the warning colour and shows its warning while less than `warnBelow` is left (the tank model on
// the character's back is too small to read on a phone).
class WaterGauge : public platform::Component {
 public:
  static constexpr const char* kTypeName = "WaterGauge";
  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& visitor) override;
  void OnFrame() override;

  // Shows a tank holding `level` (a share of a full tank, clamped to [0, 1]).
  void Show(float level);
  bool Warning() const { return warning_; }

  // Editor-set.
  platform::Ref<platform::RectTransform> fill;  // the bar; stretched from the left to the level
  platform::Ref<platform::Image> fillImage;     // coloured by the level
  platform::Ref<platform::SceneObject> warning; // shown while the tank is nearly empty
  platform::Color normalColor{0.25f, 0.6f, 1.0f, 1.0f};
  platform::Color warningColor{1.0f, 0.3f, 0.2f, 1.0f};
  float warnBelow = 0.25f;

 private:
  // The player's jet, or nullptr before the match knows its player.
  const WaterJet* PlayerJet() const;

  bool warning_ = false;
};

}  // namespace game
