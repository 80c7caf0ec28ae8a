#include "platform/ui/components/safe_area_placement.h"

#include "platform/assets/field_visitor.h"
#include "platform/core/screen.h"
#include "platform/ui/components/canvas.h"
#include "platform/ui/components/rect_transform.h"

namespace platform {
namespace {

// How far an edge anchored at `anchor` (0 = low side, 1 = high side) moves for insets `low` and
// `high` on the two sides: low-anchored edges move up by `low`, high-anchored ones down by
// `high`, anything in between by the blend.
float EdgeShift(float anchor, float low, float high) { return low * (1.0f - anchor) - high * anchor; }

}  // namespace

void SafeAreaPlacement::Fields(FieldVisitor& visitor) { Field(visitor, "margin", margin); }

void SafeAreaPlacement::Apply() {
  RectTransform* rect = GetComponent<RectTransform>();
  if (!rect) return;
  if (!measured_) {
    baseAnchoredPosition_ = rect->anchoredPosition;
    baseSizeDelta_ = rect->sizeDelta;
    measured_ = true;
  }
  const Canvas* canvas = GetComponentInParent<Canvas>();
  const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  const ScreenInsets& insets = Screen::SafeAreaInsets();
  if (StillPlaced(*rect, scale, insets)) return;
  const Vec2 low = Vec2(insets.left, insets.bottom) / scale + Vec2(margin);
  const Vec2 high = Vec2(insets.right, insets.top) / scale + Vec2(margin);
  // The element's two edges on each axis follow their anchors; the pivot lies between them.
  const Vec2 shiftMin(EdgeShift(rect->anchorMin.x, low.x, high.x), EdgeShift(rect->anchorMin.y, low.y, high.y));
  const Vec2 shiftMax(EdgeShift(rect->anchorMax.x, low.x, high.x), EdgeShift(rect->anchorMax.y, low.y, high.y));
  rect->sizeDelta = baseSizeDelta_ + (shiftMax - shiftMin);
  rect->anchoredPosition = baseAnchoredPosition_ + shiftMin + (shiftMax - shiftMin) * rect->pivot;
  placed_ = {rect, scale, insets, margin, rect->anchorMin, rect->anchorMax, rect->pivot, rect->sizeDelta,
             rect->anchoredPosition};
}

bool SafeAreaPlacement::StillPlaced(const RectTransform& rect, float scale, const ScreenInsets& insets) const {
  return placed_.rect == &rect && placed_.scale == scale && placed_.insets.left == insets.left &&
         placed_.insets.right == insets.right && placed_.insets.top == insets.top &&
         placed_.insets.bottom == insets.bottom && placed_.margin == margin && placed_.anchorMin == rect.anchorMin &&
         placed_.anchorMax == rect.anchorMax && placed_.pivot == rect.pivot && placed_.sizeDelta == rect.sizeDelta &&
         placed_.anchoredPosition == rect.anchoredPosition;
}

}  // namespace platform
