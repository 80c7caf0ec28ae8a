/*
 * Records a frame's shapes and labels as plain items in canvas units, to be read back in the order
 * they were added. Label characters go into one shared string, and each text item holds only an
 * offset and a length, which TextOf turns back into a view. Clear empties both together, so the
 * offsets and the string stay in step.
 */
#include "platform/ui/draw/ui_draw_list.h"

#include <algorithm>
#include <cmath>

namespace platform {

// At 2160 × 1920 the width ratio is 2 and the height ratio 1; halfway in log space that gives
// 2^0.5, about 1.41. An empty screen has no logarithm and gets 1.
float UiDrawList::ScaleForScreen(int width, int height, float match) {
  if (width <= 0 || height <= 0) return 1.0f;
  const float widthLog = std::log2(static_cast<float>(width) / kReferenceSize.x);
  const float heightLog = std::log2(static_cast<float>(height) / kReferenceSize.y);
  return std::exp2(widthLog + (heightLog - widthLog) * math::Clamp01(match));
}

void UiDrawList::AddRect(const Vec2& topLeft, const Vec2& size, const Color& color,
                         float cornerRadius) {
  UiItem item;
  item.kind = UiItemKind::Rect;
  item.position = topLeft;
  item.size = size;
  item.color = color;
  item.cornerRadius = cornerRadius;
  items_.push_back(item);
}

void UiDrawList::AddFramedRect(const Vec2& topLeft, const Vec2& size, const Color& fill,
                               const Color& stroke, float strokeWidth, float cornerRadius) {
  AddRect(topLeft, size, fill, cornerRadius);
  // Relies on AddRect having just pushed its item last.
  items_.back().strokeColor = stroke;
  items_.back().strokeWidth = std::max(strokeWidth, 0.0f);
}

void UiDrawList::AddRing(const Vec2& center, float radius, float thickness, const Color& color) {
  UiItem item;
  item.kind = UiItemKind::Ring;
  item.position = center;
  item.size = Vec2(radius, radius);
  item.color = color;
  item.strokeWidth = std::max(thickness, 0.0f);
  items_.push_back(item);
}

// The returned reference lets the caller adjust the item, for example its outline. It holds only
// until the next item is added or the list is cleared.
UiItem& UiDrawList::AddText(std::string_view text, const Vec2& boxTopLeft, const Vec2& boxSize,
                            float fontSize, const Color& color, TextAlign align,
                            TextVerticalAlign verticalAlign) {
  UiItem item;
  item.kind = UiItemKind::Text;
  item.position = boxTopLeft;
  item.size = boxSize;
  item.color = color;
  item.strokeWidth = 0.0f;
  item.fontSize = fontSize;
  item.align = align;
  item.verticalAlign = verticalAlign;
  item.textOffset = static_cast<uint32_t>(text_.size());
  item.textLength = static_cast<uint32_t>(text.size());
  text_.append(text);
  items_.push_back(item);
  return items_.back();
}

std::string_view UiDrawList::TextOf(const UiItem& item) const {
  // An item whose range no longer fits the string, such as a copy kept across Clear, may yield
  // empty text here instead of reading past the end.
  if (item.kind != UiItemKind::Text || static_cast<size_t>(item.textOffset) + item.textLength > text_.size()) {
    return {};
  }
  return std::string_view(text_).substr(item.textOffset, item.textLength);
}

void UiDrawList::Clear() {
  items_.clear();
  text_.clear();
}

}  // namespace platform
