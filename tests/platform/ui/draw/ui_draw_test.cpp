/*
 * Tests the path from draw list to vertices, along with the font atlas that text depends on.
 * UiDrawList records shapes and labels in canvas units, and UiBatcher turns them into six vertices
 * per visible quad, scaled to pixels. Text goes through a TextAtlas baked from the font that
 * FontLocator finds. In these tests y grows downwards, so the top of a box is its smallest y.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "platform/ui/draw/font_locator.h"
#include "platform/ui/draw/text_atlas.h"
#include "platform/ui/draw/ui_batcher.h"
#include "platform/ui/draw/ui_draw_list.h"

namespace platform {
namespace {

// Baking the atlas takes a moment; every test shares one.
const TextAtlas& SharedAtlas() {
  // A function-local static is built on the first call only, so tests that never ask for the atlas
  // don't pay for it.
  static const std::unique_ptr<TextAtlas> atlas =
      std::make_unique<TextAtlas>(TextAtlas::FromFile(FontLocator::FindDefault()));
  return *atlas;
}

// Bounding box of a set of vertices. It starts inverted so that the first vertex replaces all four
// limits; with no vertices minX stays above maxX, which callers can test for.
struct Extent {
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
};
Extent ExtentOf(const std::vector<UiVertex>& vertices) {
  Extent e;
  for (const UiVertex& v : vertices) {
    e.minX = std::min(e.minX, v.position.x);
    e.maxX = std::max(e.maxX, v.position.x);
    e.minY = std::min(e.minY, v.position.y);
    e.maxY = std::max(e.maxY, v.position.y);
  }
  return e;
}

TEST(UiDrawList, CanvasScaleFollowsTheChosenSide) {
  struct Case {
    int width, height;
    float match;
    float scale;
  };
  // The scale is relative to 1080 x 1920. At 2160 x 1920 the width ratio is 2 and the height ratio
  // 1: match 0 takes the width, 1 the height, and 0.5 their geometric mean, the square root of 2.
  // A zero width falls back to 1.
  const Case cases[] = {
      {1080, 1920, 0.5f, 1.0f}, {540, 960, 0.5f, 0.5f}, {2160, 1920, 0.0f, 2.0f},
      {2160, 1920, 1.0f, 1.0f}, {2160, 1920, 0.5f, std::sqrt(2.0f)}, {0, 100, 0.5f, 1.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(UiDrawList::ScaleForScreen(c.width, c.height, c.match), c.scale, 1e-5f)
        << c.width << "x" << c.height << " match " << c.match;
  }
}

TEST(UiDrawList, LabelsKeepTheirOwnTextAfterClearing) {
  UiDrawList list;
  list.AddText("1 - 50% You", {0, 0}, {100, 10}, 10, Color::White());
  list.AddRect({0, 0}, {5, 5}, Color::White());
  list.AddText("1:59", {0, 0}, {100, 10}, 10, Color::White());
  EXPECT_EQ(list.TextOf(list.Items()[0]), "1 - 50% You");
  EXPECT_EQ(list.TextOf(list.Items()[1]), "");
  EXPECT_EQ(list.TextOf(list.Items()[2]), "1:59");
  // Reusing the list shows that a new first item gets its new text, not what the old first item
  // held.
  list.Clear();
  EXPECT_TRUE(list.Empty());
  list.AddText("0:00", {0, 0}, {100, 10}, 10, Color::White());
  EXPECT_EQ(list.TextOf(list.Items()[0]), "0:00");
}

TEST(UiBatcher, ShapesBecomeScaledQuadsInListOrder) {
  UiDrawList list;
  list.SetScale(0.5f);
  list.AddRect({100, 200}, {300, 100}, {1, 0, 0, 1}, 20);
  list.AddRing({540, 1560}, 190, 14, {1, 1, 1, 0.5f});
  list.AddRect({0, 0}, {10, 10}, {1, 1, 1, 0});  // invisible: dropped
  UiBatcher batcher(nullptr);
  const std::vector<UiVertex>& vertices = batcher.Build(list);
  // Two visible shapes give 2 x 6 vertices. This is an ASSERT because the code below indexes into
  // them.
  ASSERT_EQ(vertices.size(), 12u);
  const std::vector<UiVertex> rect(vertices.begin(), vertices.begin() + 6);
  const Extent e = ExtentOf(rect);
  // Scaled to pixels, with one pixel of margin for the soft edge.
  EXPECT_FLOAT_EQ(e.minX, 49.0f);
  // The rectangle runs from x 100 to 400, which is 50 to 200 after scaling, plus the margin pixel
  // on each side.
  EXPECT_FLOAT_EQ(e.maxX, 201.0f);
  EXPECT_FLOAT_EQ(e.minY, 99.0f);
  EXPECT_FLOAT_EQ(e.maxY, 151.0f);
  // Half the width, half the height and the corner radius, all in pixels: 300 x 0.5 / 2 = 75, 100
  // x 0.5 / 2 = 25 and 20 x 0.5 = 10.
  EXPECT_EQ(rect[0].shape, Vec4(75.0f, 25.0f, 10.0f, 0.0f));
  EXPECT_EQ(rect[0].fill, (std::array<uint8_t, 4>{255, 0, 0, 255}));
  const UiVertex& ring = vertices[6];
  EXPECT_EQ(ring.kind, static_cast<float>(UiShapeKind::Ring));
  // Outer radius 190 x 0.5 = 95; the next value is the inner one, (190 - 14) x 0.5 = 88.
  EXPECT_FLOAT_EQ(ring.shape.x, 95.0f);
  EXPECT_FLOAT_EQ(ring.shape.y, 88.0f);
  // Alpha 0.5 x 255 = 127.5 is rounded up, not cut to 127.
  EXPECT_EQ(ring.fill[3], 128);
}

TEST(UiBatcher, TextIsPlacedByItsAlignment) {
  const TextAtlas& atlas = SharedAtlas();
  UiBatcher batcher(&atlas);
  struct Case {
    TextAlign align;
    TextVerticalAlign vertical;
  };
  const Vec2 box{100, 100};
  const Vec2 size{600, 200};
  for (const Case& c : {Case{TextAlign::Left, TextVerticalAlign::Top}, Case{TextAlign::Center, TextVerticalAlign::Middle},
                        Case{TextAlign::Right, TextVerticalAlign::Bottom}}) {
    UiDrawList list;
    list.AddText("1:59", box, size, 80, Color::White(), c.align, c.vertical);
    const Extent e = ExtentOf(batcher.Build(list));
    // Fails if no vertices were built, since the extent would still be inverted.
    ASSERT_LT(e.minX, e.maxX);
    // Glyph quads carry the atlas padding, scaled from the bake size to text size 80, so they may
    // reach past the box; the extra 8 allows for the glyphs' own side gaps.
    const float padding = TextAtlas::kPadding * 80.0f / TextAtlas::kBakeSize + 8.0f;
    switch (c.align) {
      case TextAlign::Left: EXPECT_NEAR(e.minX, box.x, padding); break;
      case TextAlign::Center: EXPECT_NEAR((e.minX + e.maxX) * 0.5f, box.x + size.x * 0.5f, 6.0f); break;
      case TextAlign::Right: EXPECT_NEAR(e.maxX, box.x + size.x, padding); break;
    }
    switch (c.vertical) {
      case TextVerticalAlign::Top: EXPECT_NEAR(e.minY, box.y, padding + 20.0f); break;
      // The tolerance is wider than for the horizontal centre because visible glyphs need not fill
      // their line evenly above and below.
      case TextVerticalAlign::Middle: EXPECT_NEAR((e.minY + e.maxY) * 0.5f, box.y + size.y * 0.5f, 12.0f); break;
      case TextVerticalAlign::Bottom: EXPECT_NEAR(e.maxY, box.y + size.y, padding + 20.0f); break;
    }
  }
}

TEST(UiBatcher, SpacesAndLineBreaksDrawNothingButMoveThePen) {
  const TextAtlas& atlas = SharedAtlas();
  UiBatcher batcher(&atlas);
  UiDrawList list;
  list.AddText("a b\nc", {0, 0}, {500, 500}, 40, Color::White());
  const std::vector<UiVertex>& vertices = batcher.Build(list);
  ASSERT_EQ(vertices.size(), 3u * 6u);  // three visible glyphs
  // Six vertices per glyph puts the first corner of the third glyph at index 12.
  EXPECT_GT(vertices[12].position.y, vertices[0].position.y + 30.0f);  // "c" is on the next line
  UiBatcher blind(nullptr);
  // Without an atlas, text yields no vertices instead of failing.
  EXPECT_TRUE(blind.Build(list).empty());
}

TEST(TextAtlas, MeasuresTextLikeItIsDrawn) {
  const TextAtlas& atlas = SharedAtlas();
  EXPECT_GT(atlas.LineWidth("WWW", 40), atlas.LineWidth("iii", 40));
  EXPECT_NEAR(atlas.LineWidth("Mia", 80), 2.0f * atlas.LineWidth("Mia", 40), 1e-3f);
  const Vec2 two = atlas.MeasureText("long line\nx", 40);
  EXPECT_FLOAT_EQ(two.x, atlas.LineWidth("long line", 40));
  // LineHeight() is in bake-size pixels, hence the scaling to size 40.
  EXPECT_NEAR(two.y, 2.0f * atlas.LineHeight() * 40.0f / TextAtlas::kBakeSize, 1e-3f);
  // A character the atlas lacks draws (and measures) as '?'.
  EXPECT_FALSE(atlas.HasGlyph(U'\u4e2d'));
  // These three bytes are the UTF-8 form of U+4E2D, the character checked above.
  EXPECT_FLOAT_EQ(atlas.LineWidth("\xe4\xb8\xad", 40), atlas.LineWidth("?", 40));
  EXPECT_TRUE(atlas.HasGlyph(U'\u00e9'));
  EXPECT_GT(atlas.Height(), 0);
  // One value per pixel, so the atlas has a single channel.
  EXPECT_EQ(atlas.Pixels().size(), static_cast<size_t>(atlas.Width() * atlas.Height()));
}

TEST(TextAtlas, DecodesUtf8AndRejectsMalformedBytes) {
  struct Case {
    const char* name;
    std::string_view bytes;
    char32_t codepoint;
    size_t consumed;
  };
  const Case cases[] = {
      {"ascii", "A", U'A', 1},
      {"two bytes", "\xc3\xa9", 0xE9, 2},
      {"three bytes", "\xe2\x82\xac", 0x20AC, 3},
      {"four bytes", "\xf0\x9f\x92\xa7", 0x1F4A7, 4},
      {"stray continuation", "\x80", 0xFFFD, 1},
      {"truncated", "\xe2\x82", 0xFFFD, 1},
      {"bad continuation", "\xc3(", 0xFFFD, 1},
      {"overlong", "\xc0\xaf", 0xFFFD, 1},
      {"surrogate", "\xed\xa0\x80", 0xFFFD, 1},
  };
  // NextCodepoint moves the index past what it read. Malformed input gives U+FFFD and moves by one
  // byte only, so in the bad continuation case the "(" is still there to be decoded next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    size_t index = 0;
    EXPECT_EQ(TextAtlas::NextCodepoint(c.bytes, index), c.codepoint);
    EXPECT_EQ(index, c.consumed);
  }
}

TEST(TextAtlas, RejectsWhatIsNotAWholeFont) {
  EXPECT_THROW(TextAtlas(std::vector<uint8_t>{}), std::runtime_error);
  EXPECT_THROW(TextAtlas(std::vector<uint8_t>(64, 7)), std::runtime_error);
  // A real font cut short: its table directory points past the end.
  std::ifstream file(FontLocator::FindDefault(), std::ios::binary);
  std::vector<uint8_t> truncated(4096);
  file.read(reinterpret_cast<char*>(truncated.data()), static_cast<std::streamsize>(truncated.size()));
  EXPECT_THROW(TextAtlas(std::move(truncated)), std::runtime_error);
  EXPECT_THROW(TextAtlas::FromFile("/nonexistent/font.ttf"), std::runtime_error);
}

TEST(FontLocator, AnUnreadableConfiguredFontIsAnError) {
  const char* previous = std::getenv("HEXGROVE_FONT");
  // Copied because setenv may invalidate the pointer getenv returned.
  const std::string saved = previous ? previous : "";
  setenv("HEXGROVE_FONT", "/nonexistent/chosen.ttf", 1);
  try {
    FontLocator::FindDefault();
    ADD_FAILURE() << "expected an error";
  } catch (const std::runtime_error& error) {
    // The message must name the configured path, so a user can tell which setting is wrong.
    EXPECT_NE(std::string(error.what()).find("/nonexistent/chosen.ttf"), std::string::npos);
  }
  // Later tests may look up the default font, so the variable is put back, or removed if it was
  // not set before.
  if (previous) setenv("HEXGROVE_FONT", saved.c_str(), 1);
  else unsetenv("HEXGROVE_FONT");
}

}  // namespace
}  // namespace platform
