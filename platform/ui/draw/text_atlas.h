#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

struct stbtt_fontinfo;

namespace platform {

// Where one glyph sits in the atlas and how it is placed, in baked pixels.
struct AtlasGlyph {
  Vec2 uvMin{0.0f};
  Vec2 uvMax{0.0f};
  Vec2 offset{0.0f};  // pen position (on the baseline) to the bitmap's top-left corner, y down
  Vec2 size{0.0f};    // bitmap size; zero for blanks such as the space
  float advance = 0.0f;
};

// Signed-distance glyph atlas of one TrueType font, covering printable ASCII and Latin-1, so
// labels stay sharp at any size. Single-channel pixels: 0.5 is the glyph's edge, larger values
// are inside.
class TextAtlas {
 public:
  static constexpr float kBakeSize = 48.0f;  // em size the glyphs are rendered at
  static constexpr int kPadding = 6;         // distance field reach around each glyph, pixels
  static constexpr int kWidth = 1024;

  // Throws std::runtime_error when the bytes are not a whole TrueType font file (collections
  // are not read).
  explicit TextAtlas(std::vector<uint8_t> fontFile);
  static TextAtlas FromFile(const std::string& path);
  ~TextAtlas();
  TextAtlas(TextAtlas&&) noexcept;
  TextAtlas& operator=(TextAtlas&&) noexcept;

  int Width() const { return kWidth; }
  int Height() const { return height_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }

  // The glyph of a code point; characters the atlas lacks show as '?'.
  const AtlasGlyph& Glyph(char32_t codepoint) const;
  bool HasGlyph(char32_t codepoint) const;
  // Extra advance between two characters, in baked pixels.
  float Kerning(char32_t left, char32_t right) const;
  float Ascent() const { return ascent_; }
  float LineHeight() const { return lineHeight_; }
  // Distance field units per baked pixel: a sample s lies (s − 0.5) × 255 / this pixels inside.
  static constexpr float DistanceScale() { return 128.0f / kPadding; }

  // Width of one line (no '\n') at `fontSize`.
  float LineWidth(std::string_view line, float fontSize) const;
  // Width of the widest line and the height of all lines at `fontSize`.
  Vec2 MeasureText(std::string_view text, float fontSize) const;

  // Decodes the UTF-8 code point at `index` and moves past it; a malformed byte gives U+FFFD
  // and moves one byte.
  static char32_t NextCodepoint(std::string_view text, size_t& index);

 private:
  void Bake();

  std::vector<uint8_t> fontFile_;
  std::unique_ptr<stbtt_fontinfo> font_;
  float scale_ = 1.0f;
  float ascent_ = 0.0f;
  float lineHeight_ = 0.0f;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  std::array<AtlasGlyph, 256> glyphs_{};
  std::array<bool, 256> present_{};
};

}  // namespace platform
