#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace platform {

struct Rect {
  Vec2 min{0.0f};
  Vec2 size{0.0f};
  Vec2 Center() const { return min + size * 0.5f; }
  bool Contains(const Vec2& point) const {
    return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x &&
           point.y <= min.y + size.y;
  }
};

// Placement of a UI element inside its parent's rectangle, in canvas units (origin bottom left).
class RectTransform : public Component {
 public:
  static constexpr const char* kTypeName = "RectTransform";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;

  // The element's rectangle in canvas units, resolved through its parents up to the canvas.
  Rect CanvasRect() const;
  // The rectangle in screen pixels.
  Rect ScreenRect() const;

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f};
  Vec2 sizeDelta{100.0f, 100.0f};
};

}  // namespace platform
