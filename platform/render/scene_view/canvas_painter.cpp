/*
 * Turns a canvas's object tree into items of a UI draw list. Paint works out the scales and the
 * canvas rectangle, then PaintNode walks the tree depth first, passing each object's resolved
 * rectangle and accumulated alpha on to its children. Layout stays in canvas units with y up;
 * conversion to list units happens just before an item is added. The list pointer, canvas
 * rectangle, unit factor and item count are members that Paint sets for one walk, so PaintNode
 * must not run outside it.
 */
#include "platform/render/scene_view/canvas_painter.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/scene_object.h"
#include "platform/ui/components/canvas.h"
#include "platform/ui/components/image.h"
#include "platform/ui/components/label.h"
#include "platform/ui/components/panel.h"
#include "platform/ui/draw/ui_draw_list.h"

namespace platform {
namespace {

// A "Ring" sprite's line is this share of its radius.
constexpr float kRingThickness = 0.1f;
// A bold label gets an outline in its own colour of this share of its font size.
constexpr float kBoldOutline = 0.05f;

Color Faded(Color color, float alpha) {
  color.a *= alpha;
  return color;
}

TextAlign ToTextAlign(Label::Alignment alignment) {
  switch (alignment) {
    case Label::Alignment::Left:
      return TextAlign::Left;
    case Label::Alignment::Right:
      return TextAlign::Right;
    case Label::Alignment::Center:
      break;
  }
  return TextAlign::Center;
}

// The same placement as RectTransform::CanvasRect, resolved against a parent rect already known.
Rect Resolve(const RectTransform& rect, const Rect& parent) {
  // Equal anchors make sizeDelta the size itself; spread anchors make it a correction to the
  // stretched span. In a parent 1000 wide from 0, anchors and pivot at 0.5 with sizeDelta 200 give
  // 400 to 600, while anchors 0 and 1 with sizeDelta -20 give a width of 980.
  const Vec2 anchorLow = parent.min + parent.size * rect.anchorMin;
  const Vec2 anchorHigh = parent.min + parent.size * rect.anchorMax;
  Rect resolved;
  resolved.size = (anchorHigh - anchorLow) + rect.sizeDelta;
  const Vec2 pivotPoint = anchorLow + (anchorHigh - anchorLow) * rect.pivot + rect.anchoredPosition;
  resolved.min = pivotPoint - resolved.size * rect.pivot;
  return resolved;
}

}  // namespace

// Blends the two ratios as logarithms, so doubling and halving cancel out: ratios 2 and 0.5 at a
// match of 0.5 give 1, where a plain average would give 1.25.
float CanvasPainter::ScaleFor(const Canvas& canvas, int width, int height) {
  // At least one pixel, because the logarithm of zero is not finite.
  const float w = static_cast<float>(std::max(1, width));
  const float h = static_cast<float>(std::max(1, height));
  const float logWidth = std::log2(w / canvas.referenceResolution.x);
  const float logHeight = std::log2(h / canvas.referenceResolution.y);
  return std::exp2(logWidth + (logHeight - logWidth) * canvas.matchWidthOrHeight);
}

int CanvasPainter::Paint(const Canvas& canvas, int width, int height, UiDrawList& list) {
  const float scale = ScaleFor(canvas, width, height);
  list_ = &list;
  added_ = 0;
  canvasRect_ = Rect{};
  canvasRect_.size = Vec2(static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height))) / scale;
  // A canvas unit is scale pixels and a list unit is list.Scale() pixels, so the factor is their
  // quotient: 3 over 2 gives 1.5. A list without a positive scale is taken to be in pixels.
  unitsToList_ = list.Scale() > 0.0f ? scale / list.Scale() : scale;
  PaintNode(canvas.GetTransform(), canvasRect_, 1.0f);
  // The list belongs to the caller and is held only during the walk.
  list_ = nullptr;
  return added_;
}

Vec2 CanvasPainter::ToListTopLeft(const Rect& rect) const {
  // The top edge is measured down from the canvas top: on a canvas 1920 high, a rectangle at y 100
  // and 200 high starts at 1620.
  return Vec2(rect.min.x, canvasRect_.size.y - (rect.min.y + rect.size.y)) * unitsToList_;
}

void CanvasPainter::PaintNode(const Transform& node, const Rect& parentRect, float parentAlpha) {
  const SceneObject& object = node.GetSceneObject();
  // Returning here drops the whole subtree, as does the alpha test below.
  if (!object.ActiveInHierarchy()) return;

  float alpha = parentAlpha;
  if (const Panel* panel = object.GetComponent<Panel>(); panel && panel->Enabled()) {
    alpha *= std::clamp(panel->alpha, 0.0f, 1.0f);
  }
  if (alpha < kInvisibleAlpha) return;

  // An object without a rect places its children against the whole canvas, as CanvasRect does.
  const RectTransform* rectTransform = object.GetComponent<RectTransform>();
  const Rect rect = rectTransform ? Resolve(*rectTransform, parentRect) : canvasRect_;

  if (rectTransform) {
    const Vec2 topLeft = ToListTopLeft(rect);
    const Vec2 size = rect.size * unitsToList_;
    if (const Image* image = object.GetComponent<Image>(); image && image->Enabled()) {
      const Color color = Faded(image->color, alpha);
      // Tests the image's own faded colour, so a transparent image is left out while its label and
      // children still go on.
      if (color.a >= kInvisibleAlpha) {
        const Vec2 center = topLeft + size * 0.5f;
        // The largest circle that fits the rectangle. A negative sizeDelta can make a side
        // negative, hence the absolute values.
        const float radius = std::min(std::fabs(size.x), std::fabs(size.y)) * 0.5f;
        if (image->sprite == "Circle") {
          list_->AddDisc(center, radius, color);
        } else if (image->sprite == "Ring") {
          list_->AddRing(center, radius, std::max(radius * kRingThickness, 1.0f), color);
        } else {
          list_->AddRect(topLeft, size, color, image->cornerRadius * unitsToList_);
        }
        ++added_;
      }
    }
    // Added after the image, so text lies on top of its own background.
    if (const Label* label = object.GetComponent<Label>(); label && label->Enabled() && !label->text.empty()) {
      const Color color = Faded(label->color, alpha);
      if (color.a >= kInvisibleAlpha) {
        const float fontSize = label->fontSize * unitsToList_;
        UiItem& text = list_->AddText(label->text, topLeft, size, fontSize, color,
                                      ToTextAlign(label->alignment), TextVerticalAlign::Middle);
        if (label->bold) {
          text.strokeColor = color;
          text.strokeWidth = fontSize * kBoldOutline;
        }
        ++added_;
      }
    }
  }

  for (const Transform* child : node.Children()) PaintNode(*child, rect, alpha);
}

}  // namespace platform
