#pragma once

#include "platform/core/math.h"
#include "platform/core/screen_state.h"
#include "platform/scene/component.h"
#include "platform/scene/kept_component.h"
#include "platform/ui/components/canvas_lookup.h"
#include "platform/ui/components/rect_transform.h"

namespace platform {


// Keeps a UI element inside the screen's safe area: the element's own placement (anchors and
// anchored position from the scene file) is measured from the safe area instead of the full
// canvas, plus a margin. An element anchored to the top moves down by the top inset, one anchored
// to the left moves right by the left inset, and so on; a stretched element is shrunk on both
// sides. Runs at creation, when enabled and on its first frame; from then on its canvas watches
// the screen for it and places it again on the frame a resized window or rotated phone changes
// the screen (without an active canvas it checks every frame itself). A headless scene keeps the
// screen it was loaded with and draws nothing, so there the placement of the first frame stays.
class SafeAreaPlacement : public Component {
 public:
  static constexpr const char* kTypeName = "SafeAreaPlacement";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;
  void OnCreate() override { Apply(); }
  void OnEnable() override { Apply(); }
  void OnFrame() override;

  // Places the element for the current screen and insets now; a call where nothing it reads has
  // changed does no work.
  void Apply();
  // Its canvas stopped watching the screen for it: it checks every frame itself again.
  void Unwatched() { ResumeTicking(Tick::Frame); }

  float margin = 0.0f;  // canvas units kept clear inside the safe area on every side

 private:
  // A rect's own placement values.
  struct RectValues {
    Vec2 anchorMin{0.0f};
    Vec2 anchorMax{0.0f};
    Vec2 pivot{0.0f};
    Vec2 sizeDelta{0.0f};
    Vec2 anchoredPosition{0.0f};
  };
  // Everything a placement is worked out from. While all of it is as the last placement left it,
  // placing again would write the same values, so the frame skips the work.
  struct Inputs {
    float scale = 0.0f;
    float margin = 0.0f;
    ScreenInsets insets{};
    RectValues rect;
  };
  static_assert(sizeof(Inputs) == 16 * sizeof(float), "compared as plain bits: no padding");
  struct Placed {
    const RectTransform* rect = nullptr;
    Inputs inputs;
  };
  void Place(RectTransform& rect, const Inputs& now);
  Inputs InputsOf(const RectTransform& rect, const Canvas* canvas) const;
  static RectValues ValuesOf(const RectTransform& rect);
  static bool SameBits(const Inputs& a, const Inputs& b);

  KeptComponent<RectTransform> rect_;
  CanvasLookup canvas_;
  bool measured_ = false;
  Vec2 baseAnchoredPosition_{0.0f};
  Vec2 baseSizeDelta_{0.0f};
  Placed placed_;
};

}  // namespace platform
