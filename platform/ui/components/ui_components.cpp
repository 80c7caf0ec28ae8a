// Field lists and geometry of the UI data components.
#include <algorithm>
#include <cmath>

#include "platform/assets/field_visitor.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/components/button.h"
#include "platform/ui/components/canvas.h"
#include "platform/ui/components/image.h"
#include "platform/ui/components/label.h"
#include "platform/ui/components/panel.h"
#include "platform/ui/components/rect_transform.h"

namespace platform {

// Pairs each name with its enumerator's numeric value; the table and the count of 3 must change
// together with Label::Alignment.
template <>
struct EnumTraits<Label::Alignment> {
  static EnumInfo Info() {
    static const EnumEntry entries[] = {{"Left", 0}, {"Center", 1}, {"Right", 2}};
    return {entries, 3};
  }
};

void Canvas::Fields(FieldVisitor& visitor) {
  Field(visitor, "referenceResolution", referenceResolution);
  Field(visitor, "matchWidthOrHeight", matchWidthOrHeight);
  Field(visitor, "sortingOrder", sortingOrder);
}

// Runs when ScaleFactor finds memo_ out of date, and refills it along with the inputs that
// ScaleFactor compares on its next call.
float Canvas::Rescale() const {
  const int screenWidth = Screen::Width();
  const int screenHeight = Screen::Height();
  // A screen size of 0 counts as 1 pixel, because log2(0) would be minus infinity.
  const float width = static_cast<float>(std::max(1, screenWidth));
  const float height = static_cast<float>(std::max(1, screenHeight));
  // Logarithmic blend between the width and height ratios.
  const float logWidth = std::log2(width / referenceResolution.x);
  const float logHeight = std::log2(height / referenceResolution.y);
  // At 2160 x 1920 with the default reference and match, the logs are 1 and 0, so the scale is
  // 2^0.5, about 1.41.
  const float scale = std::exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight);
  // Stores the screen size as read, not clamped: ScaleFactor compares with the raw values, so a
  // stored 1 for a width of 0 would never match.
  memo_ = {screenWidth, screenHeight, referenceResolution, matchWidthOrHeight, scale};
  return scale;
}

Vec2 Canvas::SizeInUnits() const {
  const float scale = ScaleFactor();
  return Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) / scale;
}

void RectTransform::Fields(FieldVisitor& visitor) {
  Field(visitor, "anchorMin", anchorMin);
  Field(visitor, "anchorMax", anchorMax);
  Field(visitor, "pivot", pivot);
  Field(visitor, "anchoredPosition", anchoredPosition);
  Field(visitor, "sizeDelta", sizeDelta);
}

Rect RectTransform::CanvasRect() const {
  Rect parentRect;
  const Transform* parent = GetTransform().Parent();
  const RectTransform* parentRectTransform =
      parent ? parent->GetSceneObject().GetComponent<RectTransform>() : nullptr;
  // Only the direct parent is asked. If it has no RectTransform, the element is laid out in the
  // whole canvas, or in the screen's pixels without a canvas, even when an object higher up has a
  // rectangle.
  if (parentRectTransform) {
    parentRect = parentRectTransform->CanvasRect();
  } else if (const Canvas* canvas = GetComponentInParent<Canvas>()) {
    parentRect.size = canvas->SizeInUnits();
  } else {
    parentRect.size = Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  }
  const Vec2 anchorLow = parentRect.min + parentRect.size * anchorMin;
  const Vec2 anchorHigh = parentRect.min + parentRect.size * anchorMax;
  Rect rect;
  // With equal anchors the span is zero and sizeDelta is the size itself. Anchors 0 and 1 in a
  // parent 1000 wide with a sizeDelta of -40 give 960.
  rect.size = (anchorHigh - anchorLow) + sizeDelta;
  const Vec2 pivotPoint = anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition;
  // A centred anchor and pivot in that parent, with width 100 and no offset, put the pivot at 500
  // and min at 450.
  rect.min = pivotPoint - rect.size * pivot;
  return rect;
}

Rect RectTransform::ScreenRect() const {
  const Canvas* canvas = GetComponentInParent<Canvas>();
  const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  Rect rect = CanvasRect();
  // Canvas units and pixels share one origin, so scaling min and size is enough.
  rect.min *= scale;
  rect.size *= scale;
  return rect;
}

void Panel::Fields(FieldVisitor& visitor) {
  Field(visitor, "alpha", alpha);
  Field(visitor, "blocksInput", blocksInput);
}

void Label::Fields(FieldVisitor& visitor) {
  Field(visitor, "text", text);
  Field(visitor, "fontSize", fontSize);
  Field(visitor, "color", color);
  Field(visitor, "alignment", alignment);
  Field(visitor, "bold", bold);
}

void Image::Fields(FieldVisitor& visitor) {
  Field(visitor, "sprite", sprite);
  Field(visitor, "color", color);
  Field(visitor, "cornerRadius", cornerRadius);
}

void Button::Fields(FieldVisitor& visitor) {
  Field(visitor, "onClick", onClick);
  Field(visitor, "interactable", interactable);
  Field(visitor, "defaultButton", defaultButton);
}

void Button::TrackPointer() {
  const RectTransform* rect = GetComponent<RectTransform>();
  if (!rect || !interactable) return;
  const bool pointerDown = Input::PointerDown();
  const bool pointerUp = Input::PointerUp();
  bool clicked = false;
  // Only a press or a release asks where the pointer is, so most frames lay out nothing here.
  if (pointerDown || pointerUp) {
    const bool inside = rect->ScreenRect().Contains(Input::PointerPosition());
    // The press is handled before the release, so a tap that starts and ends within one frame
    // still clicks.
    if (pointerDown) pressedInside_ = inside;
    if (pointerUp) {
      // Both ends must be inside: a press dragged off the button, or a release dragged onto it,
      // does not click.
      clicked = pressedInside_ && inside;
      pressedInside_ = false;
    }
  }
  // One press per frame: the controller's south button also taps the pointer, which may be over
  // this very button.
  if (!clicked && defaultButton) clicked = Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::PadSouth);
  if (clicked) Click();
}

}  // namespace platform
