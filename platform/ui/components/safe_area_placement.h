#pragma once

#include "platform/core/math.h"
#include "platform/core/screen_state.h"
#include "platform/scene/component.h"

namespace platform {

class RectTransform;

// Keeps a UI element inside the screen's safe area: the element's own placement (anchors and
// anchored position from the scene file) is measured from the safe area instead of the full
// canvas, plus a margin. An element anchored to the top moves down by the top inset, one anchored
// to the left moves right by the left inset, and so on; a stretched element is shrunk on both
// sides. Runs at creation, when enabled and every frame, so a resized window or rotated phone is
// followed; a frame where nothing it reads has changed does no work.
class SafeAreaPlacement : public Component {
 public:
  static constexpr const char* kTypeName = "SafeAreaPlacement";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;
  void OnCreate() override { Apply(); }
  void OnEnable() override { Apply(); }
  void OnFrame() override { Apply(); }

  // Places the element for the current screen and insets now.
  void Apply();

  float margin = 0.0f;  // canvas units kept clear inside the safe area on every side

 private:
  // What the last placement was worked out from and what it wrote. While all of it still holds,
  // placing again would write the same values, so the frame skips the work.
  struct Placed {
    const RectTransform* rect = nullptr;
    float scale = 0.0f;
    ScreenInsets insets{};
    float margin = 0.0f;
    Vec2 anchorMin{0.0f};
    Vec2 anchorMax{0.0f};
    Vec2 pivot{0.0f};
    Vec2 sizeDelta{0.0f};
    Vec2 anchoredPosition{0.0f};
  };
  bool StillPlaced(const RectTransform& rect, float scale, const ScreenInsets& insets) const;

  bool measured_ = false;
  Vec2 baseAnchoredPosition_{0.0f};
  Vec2 baseSizeDelta_{0.0f};
  Placed placed_;
};

}  // namespace platform
