/*
 * Converts the items of a draw list into one flat triangle list in framebuffer pixels. Build walks
 * the items in order, drops those that would show nothing and hands the rest to the method for
 * their kind, which scales canvas units to pixels and describes the shape. All of them end in
 * AddQuad, the one place that appends vertices. Text takes its metrics and uvs from the atlas, so
 * the atlas must outlive the batcher.
 */
#include "platform/ui/draw/ui_batcher.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/draw/text_atlas.h"

namespace platform {
namespace {

constexpr float kEdgeMargin = 1.0f;  // pixels added around shapes so their edges fade smoothly

// Clamping keeps the rounded value within a byte: 0.5 becomes 128, and 1.7 becomes 255.
std::array<uint8_t, 4> ToBytes(const Color& color) {
  auto channel = [](float value) {
    return static_cast<uint8_t>(std::lround(math::Clamp01(value) * 255.0f));
  };
  return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

}  // namespace

// The result refers to the batcher's own vector, so the next Build overwrites it.
const std::vector<UiVertex>& UiBatcher::Build(const UiDrawList& list) {
  vertices_.clear();
  const float scale = list.Scale();
  for (const UiItem& item : list.Items()) {
    // A ring is all line; other items also show their border or outline.
    const bool strokeShows = item.kind != UiItemKind::Ring && item.strokeWidth > 0.0f && item.strokeColor.a > 0.0f;
    // A clear fill alone does not hide an item, since its border or outline may still show.
    if (item.color.a <= 0.0f && !strokeShows) continue;
    switch (item.kind) {
      case UiItemKind::Rect: AddRect(item, scale); break;
      case UiItemKind::Ring: AddRing(item, scale); break;
      case UiItemKind::Text: AddText(item, list.TextOf(item), scale); break;
    }
  }
  return vertices_;
}

void UiBatcher::AddQuad(const Vec2& min, const Vec2& max, const Vec2& localMin,
                        const Vec2& localMax, const Vec4& shape, UiShapeKind kind,
                        const Color& fill, const Color& stroke) {
  UiVertex corner;
  corner.shape = shape;
  corner.kind = static_cast<float>(kind);
  corner.fill = ToBytes(fill);
  corner.stroke = ToBytes(stroke);
  const Vec2 positions[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
  const Vec2 locals[4] = {localMin, {localMax.x, localMin.y}, localMax, {localMin.x, localMax.y}};
  // Two triangles share the diagonal from top left (0) to bottom right (2), and both run clockwise
  // on screen.
  for (int index : {0, 1, 2, 0, 2, 3}) {
    corner.position = positions[index];
    corner.local = locals[index];
    vertices_.push_back(corner);
  }
}

void UiBatcher::AddRect(const UiItem& item, float scale) {
  const Vec2 size = glm::max(item.size * scale, Vec2(0.0f));
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  const Vec2 half = size * 0.5f;
  const Vec2 center = item.position * scale + half;
  // A radius above half the shorter side is cut down: a 100 × 40 rect with radius 30 gets 20,
  // which makes round ends.
  const float radius = std::clamp(item.cornerRadius * scale, 0.0f, std::min(half.x, half.y));
  // The quad and its local coordinates grow by the same margin, so local offsets still measure
  // true pixels from the centre, while `shape` keeps the unpadded half size.
  const Vec2 reach = half + kEdgeMargin;
  // Without a border the stroke repeats the fill, so the item's unused stroke colour does not
  // reach the vertices.
  AddQuad(center - reach, center + reach, -reach, reach,
          Vec4(half, radius, std::max(item.strokeWidth * scale, 0.0f)), UiShapeKind::Rect,
          item.color, item.strokeWidth > 0.0f ? item.strokeColor : item.color);
}

void UiBatcher::AddRing(const UiItem& item, float scale) {
  const float outer = item.size.x * scale;
  if (outer <= 0.0f) return;
  const float thickness = item.strokeWidth * scale;
  // Outer 50 with thickness 8 gives inner 42; thickness 0, or 50 and more, gives the -1 that marks
  // a disc.
  const float inner = (thickness <= 0.0f || thickness >= outer) ? -1.0f : outer - thickness;
  const Vec2 center = item.position * scale;
  const Vec2 reach(outer + kEdgeMargin);
  AddQuad(center - reach, center + reach, -reach, reach, Vec4(outer, inner, 0.0f, 0.0f),
          UiShapeKind::Ring, item.color, item.color);
}

void UiBatcher::AddText(const UiItem& item, std::string_view text, float scale) {
  if (!atlas_ || text.empty() || item.fontSize <= 0.0f) return;
  const float fontPixels = item.fontSize * scale;
  // Turns baked pixels into framebuffer pixels: text 24 pixels high gives 0.5.
  const float k = fontPixels / TextAtlas::kBakeSize;
  const float lineHeight = atlas_->LineHeight() * k;
  const Vec2 boxMin = item.position * scale;
  const Vec2 boxSize = item.size * scale;

  int lineCount = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  const float totalHeight = lineHeight * static_cast<float>(lineCount);
  float top = boxMin.y;
  // Text taller than its box gives a negative shift and sticks out equally at both ends: 140 in a
  // box of 100 starts 20 above it.
  if (item.verticalAlign == TextVerticalAlign::Middle) top += (boxSize.y - totalHeight) * 0.5f;
  if (item.verticalAlign == TextVerticalAlign::Bottom) top += boxSize.y - totalHeight;

  // The outline cannot reach past the distance field's padding.
  const float outline = std::min(std::max(item.strokeWidth * scale, 0.0f), TextAtlas::kPadding * k);
  // The full 0 to 1 range of a sample spans 255 / 21.33, about 12 baked pixels, which `k` scales
  // to the drawn size.
  const Vec4 shape(255.0f / TextAtlas::DistanceScale() * k, 0.0f, 0.0f, outline);
  const Color& stroke = outline > 0.0f ? item.strokeColor : item.color;

  size_t lineStart = 0;
  for (int line = 0; line < lineCount; ++line) {
    size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    const std::string_view content = text.substr(lineStart, lineEnd - lineStart);
    // LineWidth adds the same kerning and advances as the loop below; a change to one must be made
    // in the other, or centred and right-aligned text shifts.
    const float width = atlas_->LineWidth(content, fontPixels);
    float penX = boxMin.x;
    if (item.align == TextAlign::Center) penX += (boxSize.x - width) * 0.5f;
    if (item.align == TextAlign::Right) penX += boxSize.x - width;
    const float baseline = top + atlas_->Ascent() * k + lineHeight * static_cast<float>(line);
    char32_t previous = 0;
    for (size_t i = 0; i < content.size();) {
      const char32_t c = TextAtlas::NextCodepoint(content, i);
      if (previous) penX += atlas_->Kerning(previous, c) * k;
      const AtlasGlyph& glyph = atlas_->Glyph(c);
      // Blanks such as the space get no quad but still move the pen.
      if (glyph.size.x > 0.0f) {
        const Vec2 min(penX + glyph.offset.x * k, baseline + glyph.offset.y * k);
        AddQuad(min, min + glyph.size * k, glyph.uvMin, glyph.uvMax, shape, UiShapeKind::Glyph,
                item.color, stroke);
      }
      penX += glyph.advance * k;
      previous = c;
    }
    // After the last line this may lie past the end of the text; the line count stops the loop
    // before it is used.
    lineStart = lineEnd + 1;
  }
}

}  // namespace platform
