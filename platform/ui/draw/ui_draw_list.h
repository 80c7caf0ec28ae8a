#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/math.h"

namespace platform {

enum class UiItemKind : uint8_t { Rect, Ring, Text };
enum class TextAlign : uint8_t { Left, Center, Right };
enum class TextVerticalAlign : uint8_t { Top, Middle, Bottom };

// One 2D item in canvas units (origin at the top-left corner, y down). Rects and text boxes use
// `position` as their top-left corner; rings use it as their centre.
struct UiItem {
  UiItemKind kind = UiItemKind::Rect;
  Vec2 position{0.0f};
  Vec2 size{0.0f};           // rect and text box size; a ring's outer radius in size.x
  Color color = Color::White();
  Color strokeColor = Color::Black();
  float strokeWidth = 0.0f;  // rect border / text outline; a ring's line thickness (0 = disc)
  float cornerRadius = 0.0f;
  float fontSize = 0.0f;     // text em height in canvas units
  TextAlign align = TextAlign::Left;
  TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
  uint32_t textOffset = 0;
  uint32_t textLength = 0;
};

// The 2D overlay of a frame, drawn in list order over the 3D picture. Coordinates are canvas
// units; `scale` turns them into framebuffer pixels. Clearing keeps the capacity, so a HUD
// rebuilt every frame allocates nothing once it has reached its size.
class UiDrawList {
 public:
  static constexpr Vec2 kReferenceSize{1080.0f, 1920.0f};  // the portrait reference canvas

  // Canvas scale for a framebuffer: width and height ratios to the reference blended in log
  // space, `match` = 0 follows the width, 1 the height.
  static float ScaleForScreen(int width, int height, float match = 0.5f);

  void SetScale(float canvasToPixels) { scale_ = canvasToPixels; }
  float Scale() const { return scale_; }

  void AddRect(const Vec2& topLeft, const Vec2& size, const Color& color, float cornerRadius = 0.0f);
  // A rect with a border of `strokeWidth` inside its edge.
  void AddFramedRect(const Vec2& topLeft, const Vec2& size, const Color& fill, const Color& stroke,
                     float strokeWidth, float cornerRadius = 0.0f);
  // A ring of the given line thickness; thickness 0 fills the whole disc.
  void AddRing(const Vec2& center, float radius, float thickness, const Color& color);
  void AddDisc(const Vec2& center, float radius, const Color& color) { AddRing(center, radius, 0.0f, color); }
  // One label: `text` (UTF-8, '\n' breaks lines) placed in the box by the two alignments.
  UiItem& AddText(std::string_view text, const Vec2& boxTopLeft, const Vec2& boxSize, float fontSize,
                  const Color& color, TextAlign align = TextAlign::Left,
                  TextVerticalAlign verticalAlign = TextVerticalAlign::Top);

  std::span<const UiItem> Items() const { return items_; }
  std::string_view TextOf(const UiItem& item) const;
  bool Empty() const { return items_.empty(); }
  void Clear();

 private:
  std::vector<UiItem> items_;
  std::string text_;  // every label's characters, back to back
  float scale_ = 1.0f;
};

}  // namespace platform
