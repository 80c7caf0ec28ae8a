#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/math.h"
#include "platform/ui/draw/ui_draw_list.h"

namespace platform {

class TextAtlas;

// How the UI shader reads a vertex's shape.
enum class UiShapeKind : int { Rect = 0, Ring = 1, Glyph = 2 };

// One corner of a UI triangle, in framebuffer pixels (top-left origin, y down). `local` and
// `shape` describe the shape the fragment is part of:
// - Rect: local = offset from the rect's centre; shape = (half width, half height, corner
//   radius, border width).
// - Ring: local = offset from the centre; shape = (outer radius, inner radius or −1 for a disc).
// - Glyph: local = atlas uv; shape = (pixels per distance-field unit, 0, 0, outline width).
struct UiVertex {
  Vec2 position{0.0f};
  Vec2 local{0.0f};
  Vec4 shape{0.0f};
  float kind = 0.0f;
  std::array<uint8_t, 4> fill{};
  std::array<uint8_t, 4> stroke{};
};

// Turns a UiDrawList into triangles (six vertices per quad, in list order), so the whole
// overlay is one draw call with one texture. The vertex list keeps its capacity between frames.
class UiBatcher {
 public:
  // `atlas` may be null; text is then skipped.
  explicit UiBatcher(const TextAtlas* atlas) : atlas_(atlas) {}

  const std::vector<UiVertex>& Build(const UiDrawList& list);
  const std::vector<UiVertex>& Vertices() const { return vertices_; }

 private:
  void AddRect(const UiItem& item, float scale);
  void AddRing(const UiItem& item, float scale);
  void AddText(const UiItem& item, std::string_view text, float scale);
  void AddQuad(const Vec2& min, const Vec2& max, const Vec2& localMin, const Vec2& localMax,
               const Vec4& shape, UiShapeKind kind, const Color& fill, const Color& stroke);

  const TextAtlas* atlas_;
  std::vector<UiVertex> vertices_;
};

}  // namespace platform
