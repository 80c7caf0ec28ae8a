#pragma once

#include "platform/assets/field_visitor.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/components/image.h"
#include "platform/ui/components/label.h"

namespace game {

// One leaderboard row: its text, the character's colour swatch, the dead mark and its background.
class LeaderboardItem : public platform::Component {
 public:
  static constexpr const char* kTypeName = "LeaderboardItem";
  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& visitor) override;
  void OnCreate() override;

  // The row's background: the image on the row's own object.
  platform::Image* LeaderboardImage() const { return leaderboardImage.Live(); }

  platform::Ref<platform::Label> text;
  platform::Ref<platform::Image> color;
  platform::Ref<platform::SceneObject> isDead;

 private:
  platform::Ref<platform::Image> leaderboardImage;
};

}  // namespace game
