/*
 * Turns the bytes of one font into a distance-field texture and answers the layout questions asked
 * about it. The constructor checks the bytes, reads the font-wide metrics and ends in Bake, which
 * fills the glyph table, the presence flags and the pixels; the measuring methods only read what
 * it left. Metrics are held in pixels at kBakeSize, so a caller multiplies them by font size /
 * kBakeSize. Text is read through NextCodepoint, and a character without a glyph takes the place
 * and width of '?'.
 */
#include "platform/ui/draw/text_atlas.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace platform {
namespace {

constexpr char32_t kFallback = U'?';
constexpr char32_t kReplacement = 0xFFFD;

// Reads a big-endian value: 00 01 00 00 gives 65536. The caller must already know that `at + 3` is
// inside the vector.
uint32_t ReadU32(const std::vector<uint8_t>& bytes, size_t at) {
  return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

// The font parser trusts its input, so a truncated or damaged file is turned away first: the
// table directory must fit, and every table it lists must lie inside the file.
bool TableDirectoryFits(const std::vector<uint8_t>& bytes) {
  // The header takes 12 bytes, with the big-endian table count in bytes 4 and 5, and each table
  // record takes 16 more: 10 tables need at least 172 bytes.
  if (bytes.size() < 12) return false;
  const size_t tables = (size_t{bytes[4]} << 8) | bytes[5];
  if (tables == 0 || 12 + tables * 16 > bytes.size()) return false;
  for (size_t i = 0; i < tables; ++i) {
    const size_t record = 12 + i * 16;
    // Held in 64 bits so the sum below cannot wrap. In 32 bits, 0xFFFFFFFF + 2 would become 1 and
    // pass the check.
    const uint64_t offset = ReadU32(bytes, record + 8);
    const uint64_t length = ReadU32(bytes, record + 12);
    if (offset + length > bytes.size()) return false;
  }
  return true;
}

bool InAtlasRange(char32_t codepoint) {
  return (codepoint >= 32 && codepoint < 127) || (codepoint >= 160 && codepoint < 256);
}

}  // namespace

TextAtlas::TextAtlas(std::vector<uint8_t> fontFile)
    : fontFile_(std::move(fontFile)), font_(std::make_unique<stbtt_fontinfo>()) {
  // A file too short for a header gets -1 without being read. A single font starts at offset 0,
  // while a collection gives the non-zero offset of its first font, so the test below turns both
  // away. The directory check has to come before stbtt_InitFont, which follows the table offsets.
  const int offset = fontFile_.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(fontFile_.data(), 0);
  if (offset != 0 || !TableDirectoryFits(fontFile_) ||
      !stbtt_InitFont(font_.get(), fontFile_.data(), offset)) {
    throw std::runtime_error("the UI font is not a usable TrueType file");
  }
  scale_ = stbtt_ScaleForMappingEmToPixels(font_.get(), kBakeSize);
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(font_.get(), &ascent, &descent, &lineGap);
  ascent_ = static_cast<float>(ascent) * scale_;
  // Descent is normally negative, below the baseline, so subtracting it adds to the height: ascent
  // 1900, descent -480 and gap 0 give 2380 font units.
  lineHeight_ = static_cast<float>(ascent - descent + lineGap) * scale_;
  Bake();
}

TextAtlas TextAtlas::FromFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot open the UI font " + path);
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  try {
    return TextAtlas(std::move(bytes));
  } catch (const std::runtime_error& error) {
    throw std::runtime_error(path + ": " + error.what());
  }
}

// Defaulted here, where stbtt_fontinfo is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
TextAtlas::~TextAtlas() = default;
// `font_` keeps a raw pointer into the buffer of `fontFile_`. Moving a vector hands over that same
// buffer, so the pointer stays good in the new object.
TextAtlas::TextAtlas(TextAtlas&&) noexcept = default;
TextAtlas& TextAtlas::operator=(TextAtlas&&) noexcept = default;

// Works in two passes because the texture height is known only after packing: first every glyph is
// rendered and its place chosen, then the bitmaps are copied in and their uvs worked out.
void TextAtlas::Bake() {
  struct Bitmap {
    char32_t codepoint;
    unsigned char* pixels;
    int width, height, xoff, yoff;
  };
  std::vector<Bitmap> bitmaps;
  for (char32_t c = 0; c < 256; ++c) {
    // Index 0 is the font's missing-glyph box. Skipping it leaves `present_` false, so Glyph
    // answers with '?' instead.
    if (!InAtlasRange(c) || stbtt_FindGlyphIndex(font_.get(), static_cast<int>(c)) == 0) continue;
    Bitmap bitmap{c, nullptr, 0, 0, 0, 0};
    // The edge is stored as 128 and each pixel changes the value by 128 / 6, about 21.3, so the
    // field reaches 0 just at the padding's outer rim. A blank glyph gives null and leaves the
    // sizes at zero.
    bitmap.pixels = stbtt_GetCodepointSDF(font_.get(), scale_, static_cast<int>(c), kPadding, 128,
                                          DistanceScale(), &bitmap.width, &bitmap.height,
                                          &bitmap.xoff, &bitmap.yoff);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(font_.get(), static_cast<int>(c), &advance, &bearing);
    glyphs_[c].advance = static_cast<float>(advance) * scale_;
    present_[c] = true;
    bitmaps.push_back(bitmap);
  }
  // Glyph falls back to '?' without a further check, so the atlas cannot do without it. The
  // bitmaps are raw pointers and must be freed before the throw.
  if (!present_[kFallback]) {
    for (Bitmap& bitmap : bitmaps) stbtt_FreeSDF(bitmap.pixels, nullptr);
    throw std::runtime_error("the UI font has no '?' glyph");
  }

  // Shelf packing in code point order, one pixel of gap between glyphs.
  int x = 1, y = 1, shelf = 0;
  struct Place { int x, y; };
  std::vector<Place> places;
  for (const Bitmap& bitmap : bitmaps) {
    // Starts a new shelf when the glyph and its gap would pass the right edge: at x = 980 a width
    // of 43 still fits, 44 wraps.
    if (x + bitmap.width + 1 > kWidth) {
      x = 1;
      y += shelf + 1;
      shelf = 0;
    }
    places.push_back({x, y});
    x += bitmap.width + 1;
    shelf = std::max(shelf, bitmap.height);
  }
  // Rounds the height up to a multiple of 4: y = 200 with a shelf of 50 gives 252.
  height_ = (y + shelf + 1 + 3) / 4 * 4;
  pixels_.assign(static_cast<size_t>(kWidth) * static_cast<size_t>(height_), 0);

  const Vec2 texel(1.0f / static_cast<float>(kWidth), 1.0f / static_cast<float>(height_));
  for (size_t i = 0; i < bitmaps.size(); ++i) {
    const Bitmap& bitmap = bitmaps[i];
    for (int row = 0; row < bitmap.height; ++row) {
      // Blank glyphs have no rows, so their null pixels are never read here.
      std::memcpy(&pixels_[static_cast<size_t>(places[i].y + row) * kWidth + static_cast<size_t>(places[i].x)],
                  bitmap.pixels + static_cast<size_t>(row) * static_cast<size_t>(bitmap.width),
                  static_cast<size_t>(bitmap.width));
    }
    AtlasGlyph& glyph = glyphs_[bitmap.codepoint];
    glyph.offset = Vec2(static_cast<float>(bitmap.xoff), static_cast<float>(bitmap.yoff));
    glyph.size = Vec2(static_cast<float>(bitmap.width), static_cast<float>(bitmap.height));
    glyph.uvMin = Vec2(static_cast<float>(places[i].x), static_cast<float>(places[i].y)) * texel;
    glyph.uvMax = glyph.uvMin + glyph.size * texel;
    stbtt_FreeSDF(bitmap.pixels, nullptr);
  }
}

// The range test must come first, as it guards the array index.
bool TextAtlas::HasGlyph(char32_t codepoint) const { return codepoint < 256 && present_[codepoint]; }

const AtlasGlyph& TextAtlas::Glyph(char32_t codepoint) const {
  return glyphs_[HasGlyph(codepoint) ? codepoint : kFallback];
}

float TextAtlas::Kerning(char32_t left, char32_t right) const {
  // A missing character is drawn as '?' but gets no kerning.
  if (!HasGlyph(left) || !HasGlyph(right)) return 0.0f;
  return static_cast<float>(stbtt_GetCodepointKernAdvance(font_.get(), static_cast<int>(left),
                                                          static_cast<int>(right))) * scale_;
}

// Sums kerning and advances in baked pixels and scales once at the end: 100 baked pixels at font
// size 24 are 50 wide.
float TextAtlas::LineWidth(std::string_view line, float fontSize) const {
  float width = 0.0f;
  char32_t previous = 0;
  for (size_t i = 0; i < line.size();) {
    const char32_t c = NextCodepoint(line, i);
    if (c == U'\n') break;
    if (previous) width += Kerning(previous, c);
    width += Glyph(c).advance;
    previous = c;
  }
  return width * fontSize / kBakeSize;
}

// Each '\n' opens another line, even at the end: "a\n" measures two lines, and empty text measures
// one.
Vec2 TextAtlas::MeasureText(std::string_view text, float fontSize) const {
  float widest = 0.0f;
  int lines = 0;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    widest = std::max(widest, LineWidth(text.substr(start, end == std::string_view::npos ? end : end - start), fontSize));
    ++lines;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return {widest, static_cast<float>(lines) * lineHeight_ * fontSize / kBakeSize};
}

// `index` must be inside the text. The lead byte gives the length and the first bits, and each
// following byte adds six: C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9. Every path moves `index`
// forward, so callers' loops end.
char32_t TextAtlas::NextCodepoint(std::string_view text, size_t& index) {
  const auto byte = [&](size_t at) { return static_cast<uint8_t>(text[at]); };
  const uint8_t lead = byte(index);
  int length = 0;
  char32_t codepoint = 0;
  if (lead < 0x80) {
    ++index;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    codepoint = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    codepoint = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    codepoint = lead & 0x07;
  } else {
    ++index;
    return kReplacement;
  }
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (index + static_cast<size_t>(length) > text.size()) {
    ++index;
    return kReplacement;
  }
  for (int k = 1; k < length; ++k) {
    const uint8_t next = byte(index + static_cast<size_t>(k));
    if ((next & 0xC0) != 0x80) {
      ++index;
      return kReplacement;
    }
    codepoint = (codepoint << 6) | (next & 0x3F);
  }
  // Overlong forms and surrogates are malformed.
  static constexpr char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
  // C0 80 decodes to 0, below the two-byte minimum of 0x80, so it is refused; the 80 is then read
  // as a malformed byte of its own.
  if (codepoint < kMinimum[length] || codepoint > 0x10FFFF || (codepoint >= 0xD800 && codepoint < 0xE000)) {
    ++index;
    return kReplacement;
  }
  index += static_cast<size_t>(length);
  return codepoint;
}

}  // namespace platform
