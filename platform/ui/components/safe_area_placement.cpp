#include "platform/ui/components/safe_area_placement.h"

#include <cstring>

#include "platform/assets/field_visitor.h"
#include "platform/core/screen.h"
#include "platform/scene/scene.h"

namespace platform {
namespace {

// How far an edge anchored at `anchor` (0 = low side, 1 = high side) moves for insets `low` and
// `high` on the two sides: low-anchored edges move up by `low`, high-anchored ones down by
// `high`, anything in between by the blend.
float EdgeShift(float anchor, float low, float high) { return low * (1.0f - anchor) - high * anchor; }

}  // namespace

void SafeAreaPlacement::Fields(FieldVisitor& visitor) { Field(visitor, "margin", margin); }

void SafeAreaPlacement::OnFrame() {
  Apply();
  if (GetScene().Headless()) {
    StopTicking(Tick::Frame);
    return;
  }
  Canvas* canvas = GetComponentInParent<Canvas>();
  if (!canvas || !canvas->IsActiveAndEnabled()) return;
  canvas->Watch(*this);
  StopTicking(Tick::Frame);
}

void SafeAreaPlacement::Apply() {
  RectTransform* rect = rect_.Of(GetSceneObject());
  if (!rect) return;
  if (!measured_) {
    baseAnchoredPosition_ = rect->anchoredPosition;
    baseSizeDelta_ = rect->sizeDelta;
    measured_ = true;
  }
  const Canvas* canvas = canvas_.Find(GetTransform());
  const Inputs now = InputsOf(*rect, canvas);
  if (placed_.rect == rect && SameBits(placed_.inputs, now)) return;
  Place(*rect, now);
}

void SafeAreaPlacement::Place(RectTransform& rect, const Inputs& now) {
  const ScreenInsets& insets = now.insets;
  const Vec2 low = Vec2(insets.left, insets.bottom) / now.scale + Vec2(margin);
  const Vec2 high = Vec2(insets.right, insets.top) / now.scale + Vec2(margin);
  // The element's two edges on each axis follow their anchors; the pivot lies between them.
  const Vec2 shiftMin(EdgeShift(rect.anchorMin.x, low.x, high.x), EdgeShift(rect.anchorMin.y, low.y, high.y));
  const Vec2 shiftMax(EdgeShift(rect.anchorMax.x, low.x, high.x), EdgeShift(rect.anchorMax.y, low.y, high.y));
  rect.sizeDelta = baseSizeDelta_ + (shiftMax - shiftMin);
  rect.anchoredPosition = baseAnchoredPosition_ + shiftMin + (shiftMax - shiftMin) * rect.pivot;
  placed_.rect = &rect;
  placed_.inputs = now;
  placed_.inputs.rect = ValuesOf(rect);  // what the element holds once placed
}

SafeAreaPlacement::Inputs SafeAreaPlacement::InputsOf(const RectTransform& rect, const Canvas* canvas) const {
  return {canvas ? canvas->ScaleFactor() : 1.0f, margin, Screen::SafeAreaInsets(), ValuesOf(rect)};
}

SafeAreaPlacement::RectValues SafeAreaPlacement::ValuesOf(const RectTransform& rect) {
  return {rect.anchorMin, rect.anchorMax, rect.pivot, rect.sizeDelta, rect.anchoredPosition};
}

bool SafeAreaPlacement::SameBits(const Inputs& a, const Inputs& b) {
  // Bit for bit: a value only counts as unchanged when it is exactly the one left last time (a
  // -0 written over a 0 places again, which writes the same numbers).
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace platform
