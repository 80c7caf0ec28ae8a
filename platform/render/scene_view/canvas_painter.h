#pragma once

#include "platform/core/math.h"
#include "platform/ui/components/rect_transform.h"

namespace platform {

class Canvas;
class Transform;
class UiDrawList;

// Writes one canvas's visible elements into a frame's UI list: every active object below the
// canvas in hierarchy order (parents under their children), with its Image as a rect, disc or
// ring and its Label as text, each faded by the product of the Panel alphas above it.
class CanvasPainter {
 public:
  // Below this group alpha an element and its children are not drawn.
  static constexpr float kInvisibleAlpha = 0.002f;

  // The canvas scale for a target of width × height pixels (what Canvas::ScaleFactor gives when
  // the screen has that size).
  static float ScaleFor(const Canvas& canvas, int width, int height);

  // Paints `canvas` for a target of width × height pixels into `list`, whose own scale may differ
  // from the canvas's. Returns the number of items added.
  int Paint(const Canvas& canvas, int width, int height, UiDrawList& list);

 private:
  void PaintNode(const Transform& node, const Rect& parentRect, float parentAlpha);
  // From canvas units (origin bottom left) to list units (origin top left, y down).
  Vec2 ToListTopLeft(const Rect& rect) const;

  UiDrawList* list_ = nullptr;
  Rect canvasRect_;
  float unitsToList_ = 1.0f;
  int added_ = 0;
};

}  // namespace platform
