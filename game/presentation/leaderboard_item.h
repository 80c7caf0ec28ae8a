#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
  // Notes the standing the row's text is about to show (a rank, `land` of `tiles` and a name);
  // false when it shows that one already, so the HUD works out and formats the text only when one
  // of them changes. Checked every physics step for every row, so the unchanged case is inline.
  bool TakeStanding(int32_t rank, int32_t land, int32_t tiles, std::string_view name) {
    if (shown_ && rank == shownRank_ && land == shownLand_ && tiles == shownTiles_ && name == shownName_) return false;
    NoteStanding(rank, land, tiles, name);
    return true;
  }
  // The same for the row's colours and dead mark: false when they show `dead` and `swatch` already.
  bool TakeLook(bool dead, const platform::Color& swatch) {
    if (looked_ && dead == shownDead_ && swatch == shownSwatch_) return false;
    looked_ = true;
    shownDead_ = dead;
    shownSwatch_ = swatch;
    return true;
  }

  platform::Ref<platform::Label> text;
  platform::Ref<platform::Image> color;
  platform::Ref<platform::SceneObject> isDead;

 private:
  void NoteStanding(int32_t rank, int32_t land, int32_t tiles, std::string_view name);

  platform::Ref<platform::Image> leaderboardImage;
  // The standing the text was last written for (none yet while `shown_` is false).
  bool shown_ = false;
  int32_t shownRank_ = 0;
  int32_t shownLand_ = 0;
  int32_t shownTiles_ = 0;
  std::string shownName_;
  // The look last written (none yet while `looked_` is false).
  bool looked_ = false;
  bool shownDead_ = false;
  platform::Color shownSwatch_;
};

}  // namespace game
