#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/render_demo/sample_frame.h"
#include "game/presentation/game_meshes.h"
#include "platform/render/mesh_library.h"
#include "game/match/board_layout.h"
#include "platform/core/log.h"
#include "platform/render/camera_matrices.h"
#include "platform/render/gl/egl_offscreen_context.h"
#include "platform/render/gl/gl_framebuffer.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/png_file.h"
#include "platform/render/render_frame.h"

namespace platform {
namespace {

using Api = EglOffscreenContext::Api;
constexpr int kSize = 160;
const Color kRed{0.9f, 0.1f, 0.1f, 1.0f};
const Color kBlue{0.1f, 0.2f, 0.9f, 1.0f};
const Color kGreen{0.1f, 0.85f, 0.15f, 1.0f};
// Used as the clear colour in the top-down scenes. It reads back as (128, 0, 128), since 0.5 × 255
// = 127.5 rounds up.
const Color kBackground{0.5f, 0.0f, 0.5f, 1.0f};

// One context and renderer per API for the whole run; both stay alive side by side.
struct GlSetup {
  // Declared first so that it is destroyed last: members go in reverse order, and the renderer and
  // the target are released while their context still exists.
  std::unique_ptr<EglOffscreenContext> context;
  std::unique_ptr<GlRenderer> renderer;
  std::unique_ptr<GlFramebuffer> target;
  std::string failure;
};

GlSetup& SetupFor(Api api) {
  static std::map<Api, GlSetup> setups;
  auto [it, created] = setups.try_emplace(api);
  GlSetup& setup = it->second;
  if (created) {
    try {
      setup.context = std::make_unique<EglOffscreenContext>(api);
      setup.renderer = std::make_unique<GlRenderer>();
      MeshLibrary meshes;
      game::GameMeshes::Register(meshes);
      meshes.UploadTo(*setup.renderer);
      setup.target = std::make_unique<GlFramebuffer>(kSize, kSize);
    } catch (const std::exception& error) {
      setup.failure = error.what();
    }
  }
  return setup;
}

using Pixel = std::array<uint8_t, 4>;

// Top-down camera: world +x is to the right of the picture and world +z up.
CameraView TopDown(float height = 10.0f) {
  CameraView view;
  view.position = Vec3(0.0f, height, 0.0f);
  // Looking straight down, the usual up vector would be parallel to the view direction, so +z is
  // given as up instead.
  view.rotation = math::LookRotation(math::kDown, math::kForward);
  view.verticalFovDegrees = 50.0f;
  view.clearMode = ClearMode::SolidColor;
  view.background = kBackground;
  return view;
}

MeshInstance Tile(const Vec3& position, const Color& color) {
  MeshInstance tile;
  tile.mesh = game::ToMeshId(game::GameMesh::HexTile);
  tile.world = glm::translate(Mat4(1.0f), position);
  tile.materials[0].color = color;
  return tile;
}

// A 4 × 4 board, red on the −x half and blue on the +x half, a green character on the
// near-left red tile, and a white label on a black plate in the top-left corner.
void BoardFrame(RenderFrame& frame) {
  frame = RenderFrame{};
  frame.camera = TopDown();
  for (int z = 0; z < 4; ++z) {
    for (int x = 0; x < 4; ++x) {
      const Vec3 position(static_cast<float>(x) - 1.5f - (z % 2 ? 0.5f : 0.0f), 0.0f,
                          (static_cast<float>(z) - 1.5f) * game::kRowPitch);
      frame.meshes.push_back(Tile(position, position.x < 0.0f ? kRed : kBlue));
    }
  }
  MeshInstance character;
  character.mesh = game::ToMeshId(game::GameMesh::CharacterBody);
  character.world = glm::translate(Mat4(1.0f), Vec3(-1.5f, 0.0f, -1.3f));
  for (Material& material : character.materials) material.color = kGreen;
  frame.meshes.push_back(character);
  frame.ui.AddRect({4, 4}, {70, 34}, Color::Black());
  frame.ui.AddText("HEX", {4, 4}, {70, 34}, 26, Color::White(), TextAlign::Center, TextVerticalAlign::Middle);
}

// Where a world point lands in the read-back picture (rows from the top).
std::pair<int, int> PixelOf(const RenderFrame& frame, const Vec3& world) {
  const Vec3 screen = CameraMatrices(frame.camera, kSize, kSize).WorldToScreenPoint(world);
  // Screen y counts from the bottom while image rows count from the top, so y = 0 becomes row 159.
  // The picture must be kSize square for this to hold.
  return {static_cast<int>(screen.x), kSize - 1 - static_cast<int>(screen.y)};
}

// The channel has to reach twice each other colour plus 20. A red of 180 passes beside a green of
// 70, which needs 160, but not beside 85, which needs 190. The added 20 keeps black and very dark
// pixels from passing.
bool Dominant(const Pixel& p, int channel) {
  for (int other = 0; other < 3; ++other) {
    if (other != channel && p[static_cast<size_t>(channel)] < p[static_cast<size_t>(other)] * 2 + 20) return false;
  }
  return true;
}

// The ranges leave out x1 and y1, so 4 to 74 covers 70 columns. The test is a plain function
// pointer, which only lambdas without captures convert to.
int CountPixels(const RgbaImage& image, int x0, int y0, int x1, int y1, bool (*test)(const Pixel&)) {
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) count += test(image.Pixel(x, y)) ? 1 : 0;
  }
  return count;
}

class GlRendererTest : public ::testing::TestWithParam<Api> {
 protected:
  void SetUp() override {
    GlSetup& setup = SetupFor(GetParam());
    if (!setup.context) GTEST_SKIP() << "no offscreen GL context: " << setup.failure;
    // Both APIs' contexts stay alive, and GL calls go to whichever is current, so a test may not
    // rely on what the previous one left behind.
    setup.context->MakeCurrent();
    renderer_ = setup.renderer.get();
    target_ = setup.target.get();
    // The renderer is shared and its count runs on from test to test; only the increase during
    // this test matters.
    errorsBefore_ = renderer_->GlErrorCount();
  }
  void TearDown() override {
    // TearDown also runs after a skip in SetUp, when there is no renderer to ask.
    if (renderer_) {
      EXPECT_EQ(renderer_->GlErrorCount(), errorsBefore_) << "GL errors during the test";
    }
  }

  // Renders into the shared target and returns the pixels. The statistics of this frame can be
  // read from the renderer until the next render.
  RgbaImage Draw(const RenderFrame& frame) {
    renderer_->Render(frame, target_->Target());
    RgbaImage image = target_->ReadPixels();
    // HEXGROVE_RENDER_TEST_OUT=folder keeps the pictures for looking at.
    if (const char* folder = std::getenv("HEXGROVE_RENDER_TEST_OUT")) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      // The counter keeps several pictures from one test apart; it starts again for each test,
      // because GoogleTest creates a new fixture object every time.
      std::string name = std::string(folder) + "/" + info->name() + "_" + std::to_string(++shots_) + ".png";
      // Names of parameterised tests contain a slash, as in "…/Gles30", which would point into a
      // subfolder. Only slashes after the folder and its separator are replaced, so the given path
      // stays intact.
      for (char& c : name) if (c == '/' && &c > name.c_str() + std::string(folder).size()) c = '_';
      PngFile::Write(name, image);
    }
    return image;
  }

  GlRenderer* renderer_ = nullptr;
  GlFramebuffer* target_ = nullptr;
  int errorsBefore_ = 0;
  int shots_ = 0;
};

TEST_P(GlRendererTest, BoardCharacterAndLabelShowWhereExpected) {
  RenderFrame frame;
  BoardFrame(frame);
  const RgbaImage image = Draw(frame);

  // Both points are centres of tiles in the last row: z = 1.5 × 0.862 ≈ 1.29, and x = 1 − 2 = −1
  // for the red tile and 3 − 2 = 1 for the blue one.
  const auto [redX, redY] = PixelOf(frame, Vec3(-1.0f, 0.0f, 1.29f));
  const auto [blueX, blueY] = PixelOf(frame, Vec3(1.0f, 0.0f, 1.29f));
  const auto [greenX, greenY] = PixelOf(frame, Vec3(-1.5f, 1.1f, -1.3f));  // the head, seen from above
  EXPECT_LT(redX, kSize / 2);  // −x is on the left
  EXPECT_TRUE(Dominant(image.Pixel(redX, redY), 0)) << "red tile";
  EXPECT_TRUE(Dominant(image.Pixel(blueX, blueY), 2)) << "blue tile";
  EXPECT_TRUE(Dominant(image.Pixel(greenX, greenY), 1)) << "character";
  // Nothing covers the corners but the clear colour; the picture is opaque.
  EXPECT_EQ(image.Pixel(kSize - 1, kSize - 1), (Pixel{128, 0, 128, 255}));
  // The label: white glyphs on the black plate.
  const int white = CountPixels(image, 4, 4, 74, 38, [](const Pixel& p) { return p[0] > 220 && p[1] > 220 && p[2] > 220; });
  const int black = CountPixels(image, 4, 4, 74, 38, [](const Pixel& p) { return p[0] < 30 && p[1] < 30 && p[2] < 30; });
  // The plate has 70 × 34 = 2380 pixels. The limits are loose because pixels between the two
  // thresholds, such as soft glyph edges, count as neither.
  EXPECT_GT(white, 60);
  EXPECT_GT(black, 1000);

  const RenderStats& stats = renderer_->LastFrameStats();
  // Sixteen tiles and one character. The tiles share a mesh and so need a single draw call,
  // whatever their colours.
  EXPECT_EQ(stats.instancesDrawn, 17);
  EXPECT_EQ(stats.drawCalls, 1 + 3 + 1);  // tiles, three character slots, the UI
}

TEST_P(GlRendererTest, SaturationZeroGreysTheSceneButNotTheOverlay) {
  RenderFrame frame;
  BoardFrame(frame);
  frame.ui.AddRect({120, 120}, {30, 30}, {1.0f, 0.8f, 0.0f, 1.0f});
  frame.post.saturation = 0.0f;
  const RgbaImage grey = Draw(frame);
  bool (*isGrey)(const Pixel&) = [](const Pixel& p) {
    return std::abs(p[0] - p[1]) <= 2 && std::abs(p[1] - p[2]) <= 2;
  };
  // Rows 40 to 117 lie between the label, which ends at row 37, and the yellow square, which
  // starts at row 120, so this band shows the scene alone.
  EXPECT_EQ(CountPixels(grey, 0, 40, kSize, 118, isGrey), kSize * 78);
  const auto [redX, redY] = PixelOf(frame, Vec3(-1.0f, 0.0f, 1.29f));
  EXPECT_TRUE(isGrey(grey.Pixel(redX, redY)));
  EXPECT_GT(grey.Pixel(redX, redY)[0], 20);  // grey, not black
  // Yellow does not pass as dominant red, since 255 is less than 2 × 204 + 20; the second
  // condition is the one that accepts it.
  EXPECT_TRUE(Dominant(grey.Pixel(135, 135), 0) || grey.Pixel(135, 135)[0] > 200);  // overlay keeps colour
  EXPECT_FALSE(isGrey(grey.Pixel(135, 135)));

  frame.post.saturation = 1.0f;
  const RgbaImage colour = Draw(frame);
  EXPECT_TRUE(Dominant(colour.Pixel(redX, redY), 0));
}

TEST_P(GlRendererTest, OutlineRingsOnlyTheHighlightedTile) {
  RenderFrame frame;
  frame.camera = TopDown(6.0f);
  frame.outline.color = {0.0f, 1.0f, 0.0f, 1.0f};
  frame.outline.width = 0.06f;
  for (int x = -1; x <= 1; ++x) frame.meshes.push_back(Tile(Vec3(static_cast<float>(x), 0, 0), kRed));
  const auto outlinePixel = [](const Pixel& p) { return p[1] > 200 && p[0] < 60 && p[2] < 60; };
  // First without a highlight, so that an outline colour and width alone are shown to draw
  // nothing.
  EXPECT_EQ(CountPixels(Draw(frame), 0, 0, kSize, kSize, outlinePixel), 0);

  frame.meshes[1].outline = true;
  const RgbaImage image = Draw(frame);
  EXPECT_GT(CountPixels(image, 0, 0, kSize, kSize, outlinePixel), 100);
  // The ring hugs the middle tile: none near the far edges of the outer tiles, none in its middle.
  const auto [leftX, leftY] = PixelOf(frame, Vec3(-1.0f, 0, 0));
  const auto [midX, midY] = PixelOf(frame, Vec3(0.0f, 0, 0));
  // Everything left of the outer tile's centre must be free of the outline colour.
  EXPECT_EQ(CountPixels(image, 0, 0, leftX, kSize, outlinePixel), 0);
  // At this height one unit on the ground is about 28 pixels, so the 20-pixel square stays well
  // within the tile.
  EXPECT_EQ(CountPixels(image, midX - 10, midY - 10, midX + 10, midY + 10, outlinePixel), 0);
  (void)leftY;
}

TEST_P(GlRendererTest, FogPlaneFillsTheVoidButStaysUnderTheBoard) {
  RenderFrame frame;
  frame.camera = TopDown(6.0f);
  frame.meshes.push_back(Tile(Vec3(0.0f), kRed));
  VerticalFogPlane plane;
  plane.center = Vec3(0.0f, -1.0f, 0.0f);
  plane.color = {1.0f, 0.5f, 0.0f, 1.0f};
  plane.intersectionThreshold = 0.5f;
  frame.fogPlanes.push_back(plane);
  const RgbaImage image = Draw(frame);
  const auto [tileX, tileY] = PixelOf(frame, Vec3(0.0f));
  EXPECT_TRUE(Dominant(image.Pixel(tileX, tileY), 0));
  EXPECT_GT(image.Pixel(tileX, tileY)[0], 150);
  EXPECT_LT(image.Pixel(tileX, tileY)[1], 60);  // no orange over the tile
  const Pixel voidPixel = image.Pixel(2, 2);
  EXPECT_EQ(voidPixel[0], 255);
  EXPECT_NEAR(voidPixel[1], 128, 2);
  EXPECT_EQ(voidPixel[2], 0);

  // Where the plane cuts through geometry it fades in over the threshold: right at a box that
  // reaches down through it the plane is thin, a little away it is full.
  frame.meshes.clear();
  MeshInstance pillar;
  pillar.mesh = game::ToMeshId(game::GameMesh::Box);
  pillar.world = glm::translate(Mat4(1.0f), Vec3(0.0f, -1.2f, 0.0f)) * glm::scale(Mat4(1.0f), Vec3(8.0f, 0.02f, 8.0f));
  pillar.materials[0].color = kBlue;
  frame.meshes.push_back(pillar);
  // A tile above the plane in the same frame is drawn without it, the floor under it with it.
  const Vec3 tileSpot(2.0f, 0.0f, 2.0f);
  frame.meshes.push_back(Tile(tileSpot, kRed));
  const RgbaImage soft = Draw(frame);
  // A floor 0.2 below the plane with a 0.5 threshold: the plane shows at 40 % over it.
  const Pixel mix = soft.Pixel(kSize / 2, kSize / 2);
  EXPECT_GT(mix[0], 60);
  EXPECT_LT(mix[0], 200);
  EXPECT_GT(mix[2], 40);
  const auto [litX, litY] = PixelOf(frame, tileSpot);
  EXPECT_TRUE(Dominant(soft.Pixel(litX, litY), 0));
  EXPECT_LT(soft.Pixel(litX, litY)[1], 60);
}

// Pixels that differ between two pictures of the same size.
int DifferingPixels(const RgbaImage& a, const RgbaImage& b) {
  int differing = 0;
  for (size_t at = 0; at + 3 < a.rgba.size(); at += 4) {
    differing += std::equal(a.rgba.begin() + static_cast<std::ptrdiff_t>(at),
                            a.rgba.begin() + static_cast<std::ptrdiff_t>(at + 4),
                            b.rgba.begin() + static_cast<std::ptrdiff_t>(at))
                     ? 0
                     : 1;
  }
  return differing;
}

// Drawing a batch without the fog planes, leaving out the background and the colour clear, or
// drawing only the part of the sea in view must not change a pixel: each frame is drawn with the shortcuts and without them and the pictures compared.
TEST_P(GlRendererTest, DrawShortcutsLeaveThePictureUnchanged) {
  RenderFrame base;
  base.camera = TopDown(6.0f);
  VerticalFogPlane plane;
  plane.center = Vec3(0.0f, -1.0f, 0.0f);
  plane.color = {1.0f, 0.5f, 0.0f, 0.8f};
  plane.intersectionThreshold = 0.5f;
  base.fogPlanes.push_back(plane);
  MeshInstance floorSlab;  // under the plane, so the plane shows over it
  floorSlab.mesh = game::ToMeshId(game::GameMesh::Box);
  floorSlab.world = glm::translate(Mat4(1.0f), Vec3(-1.5f, -1.6f, 0.0f)) * glm::scale(Mat4(1.0f), Vec3(3.0f, 0.1f, 8.0f));
  floorSlab.materials[0].color = kGreen;
  // Tipped about z, its top face slopes from above the plane down through it, in sight.
  MeshInstance straddling;
  straddling.mesh = game::ToMeshId(game::GameMesh::Box);
  straddling.world = glm::translate(Mat4(1.0f), Vec3(1.5f, -1.0f, 0.0f)) * glm::rotate(Mat4(1.0f), 0.5f, Vec3(0, 0, 1)) *
                     glm::scale(Mat4(1.0f), Vec3(2.5f, 0.3f, 2.5f));
  straddling.materials[0].color = kBlue;
  SeaSettings sea;
  sea.enabled = true;
  sea.level = -0.6f;  // above the plane: the sea hides all of it
  sea.waveStrength = 0.5f;

  RenderFrame onCameraSide = base;
  onCameraSide.meshes = {Tile(Vec3(0.0f), kRed), floorSlab};
  RenderFrame across = base;
  across.meshes = {straddling, floorSlab};
  RenderFrame acrossOverSea = across;
  acrossOverSea.sea = sea;
  RenderFrame seaToTheHorizon = acrossOverSea;  // looking out over the sea, the sky above it
  seaToTheHorizon.camera.position = Vec3(0.0f, 3.0f, -8.0f);
  seaToTheHorizon.camera.rotation = math::LookRotation(Vec3(0.0f, -0.1f, 1.0f));
  seaToTheHorizon.camera.clearMode = ClearMode::Sky;
  // The same looking along +x and -x: the part in view spans the first and last segments of the
  // grid, and the turn where directions wrap round.
  RenderFrame seaAlongPlusX = seaToTheHorizon;
  seaAlongPlusX.camera.position = Vec3(-8.0f, 3.0f, 0.0f);
  seaAlongPlusX.camera.rotation = math::LookRotation(Vec3(1.0f, -0.1f, 0.0f));
  RenderFrame seaAlongMinusX = seaToTheHorizon;
  seaAlongMinusX.camera.position = Vec3(8.0f, 3.0f, 0.0f);
  seaAlongMinusX.camera.rotation = math::LookRotation(Vec3(-1.0f, -0.1f, 0.0f));
  RenderFrame skyUnderTheSea = acrossOverSea;  // looking straight down: only the sea shows
  skyUnderTheSea.camera.clearMode = ClearMode::Sky;
  skyUnderTheSea.fogPlanes.clear();
  skyUnderTheSea.meshes.clear();
  RenderFrame plainBackground = onCameraSide;  // only the clear puts the background colour down
  plainBackground.fogPlanes.clear();

  struct Case {
    const char* name;
    const RenderFrame* frame;
    int planeBatches;       // drawn with the planes when shortcuts are on
    bool backgroundHidden;  // the background pass is left out then
    bool seaTrimmed;        // only the part of the sea grid in view is drawn
  };
  const Case cases[] = {
      {"a tile on the camera's side of the plane, over a floor beyond it", &onCameraSide, 1, false, false},
      {"a box reaching through the plane", &across, 1, false, false},
      {"the same box with the sea above the plane", &acrossOverSea, 0, true, false},
      {"the sea out to a sky over the horizon", &seaToTheHorizon, 0, false, true},
      {"the sea along +x", &seaAlongPlusX, 0, false, true},
      {"the sea along -x", &seaAlongMinusX, 0, false, true},
      {"the sea under a sky it hides", &skyUnderTheSea, 0, true, false},
      {"a tile over a plain background", &plainBackground, 0, false, false},
  };
  // A frame that leaves a colour of its own everywhere: whatever the quick frame does not draw
  // over (the colour clear is one of the shortcuts) would show it.
  RenderFrame leftover;
  leftover.camera = TopDown(6.0f);
  leftover.camera.background = kRed;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Draw(leftover);
    const RgbaImage quick = Draw(*c.frame);
    const RenderStats quickStats = renderer_->LastFrameStats();
    renderer_->SetDrawShortcuts(false);
    const RgbaImage full = Draw(*c.frame);
    const RenderStats fullStats = renderer_->LastFrameStats();
    renderer_->SetDrawShortcuts(true);
    EXPECT_EQ(DifferingPixels(quick, full), 0);
    EXPECT_EQ(quickStats.fogPlaneBatches, c.planeBatches);
    EXPECT_EQ(fullStats.drawCalls - quickStats.drawCalls, c.backgroundHidden ? 1 : 0);
    const long long backgroundTriangles = c.backgroundHidden ? 1 : 0;
    EXPECT_EQ(fullStats.triangles - quickStats.triangles > backgroundTriangles, c.seaTrimmed);
  }
  // The plane does show on the box reaching through it, so its batch needs the planes.
  RenderFrame withoutPlanes = across;
  withoutPlanes.fogPlanes.clear();
  EXPECT_GT(DifferingPixels(Draw(across), Draw(withoutPlanes)), 100);
}

TEST_P(GlRendererTest, UpToFourFogPlanesShowAndFurtherOnesAreLeftOut) {
  RenderFrame frame;
  frame.camera = TopDown(6.0f);
  // Five small planes side by side along x under an empty view.
  for (int i = 0; i < 5; ++i) {
    VerticalFogPlane plane;
    plane.center = Vec3(-2.0f + static_cast<float>(i), -1.0f, 0.0f);
    // Centres are 1 apart and the planes 0.9 wide, so they do not overlap and a missing plane
    // cannot be hidden by its neighbour.
    plane.size = Vec2(0.9f, 0.9f);
    plane.color = {1.0f, 0.5f, 0.0f, 1.0f};
    frame.fogPlanes.push_back(plane);
  }
  const RgbaImage image = Draw(frame);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const auto [x, y] = PixelOf(frame, Vec3(-2.0f + static_cast<float>(i), -1.0f, 0.0f));
    const bool shown = image.Pixel(x, y) == Pixel{255, 128, 0, 255};
    // The first four in list order are kept; the fifth, with i = 4, leaves the background visible.
    EXPECT_EQ(shown, i < 4);
  }
}

TEST_P(GlRendererTest, BeamsAndBurstsDrawWhileAliveOnly) {
  RenderFrame base;
  base.camera = TopDown(6.0f);
  base.camera.background = Color::Black();
  // The reference picture. Comparing against it needs drawing to be repeatable, because one
  // differing byte counts as a change.
  const RgbaImage empty = Draw(base);
  struct Case {
    const char* name;
    float beamFade;   // < 0: no beam
    float burstAge;   // < 0: no burst
    bool changes;
  };
  const Case cases[] = {
      {"beam", 1.0f, -1.0f, true},
      {"faded beam", 0.0f, -1.0f, false},
      {"live burst", -1.0f, 0.3f, true},
      {"spent burst", -1.0f, 2.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderFrame frame = base;
    if (c.beamFade >= 0.0f) {
      WaterBeam beam;
      beam.nozzle = Vec3(0.0f, 2.0f, 0.0f);
      beam.radius = 0.3f;
      beam.fade = c.beamFade;
      frame.beams.push_back(beam);
    }
    if (c.burstAge >= 0.0f) {
      ParticleBurst burst;
      // The spent burst has an age of 2.0 against a lifetime of 1.0. It is still in the list, so
      // the renderer itself has to leave it out.
      burst.age = c.burstAge;
      burst.lifetime = 1.0f;
      burst.size = 0.3f;
      burst.startColor = kGreen;
      frame.particles.push_back(burst);
    }
    const RgbaImage image = Draw(frame);
    EXPECT_EQ(image.rgba != empty.rgba, c.changes);
  }
}

TEST_P(GlRendererTest, SkyShadesFromHorizonToZenith) {
  RenderFrame frame;
  frame.camera.position = Vec3(0.0f);
  frame.camera.rotation = math::Identity();
  frame.camera.clearMode = ClearMode::Sky;
  frame.camera.sky.zenith = {0.0f, 0.0f, 1.0f, 1.0f};
  frame.camera.sky.horizon = {1.0f, 1.0f, 1.0f, 1.0f};
  frame.camera.sky.ground = {0.0f, 0.0f, 0.0f, 1.0f};
  const RgbaImage image = Draw(frame);
  const Pixel top = image.Pixel(kSize / 2, 0);
  const Pixel middle = image.Pixel(kSize / 2, kSize / 2 - 1);  // just above the horizon
  const Pixel bottom = image.Pixel(kSize / 2, kSize - 1);
  EXPECT_GT(middle[0], 230);               // the horizon is level with the camera
  // White and blue both have full blue, so it is red that falls on the way up while blue stays at
  // 255.
  EXPECT_LT(top[0], middle[0] - 40);       // bluer toward the zenith
  EXPECT_EQ(top[2], 255);
  EXPECT_LT(bottom[2], middle[2] - 40);    // darker toward the ground
}

TEST_P(GlRendererTest, TheSeaReachesTheHorizonAndHidesWhatLiesBelowIt) {
  RenderFrame frame;
  // Level with the horizon, looking slightly down: sea below the middle row, sky above.
  frame.camera.position = Vec3(0.0f, 3.0f, 0.0f);
  frame.camera.rotation = math::LookRotation(Vec3(0.0f, -0.05f, 1.0f));
  frame.camera.farPlane = 400.0f;
  frame.camera.clearMode = ClearMode::Sky;
  frame.camera.sky.zenith = {0.0f, 0.0f, 1.0f, 1.0f};
  frame.camera.sky.horizon = {1.0f, 1.0f, 1.0f, 1.0f};
  frame.sea.enabled = true;
  frame.sea.level = 0.0f;
  frame.sea.deep = {0.0f, 0.3f, 0.2f, 1.0f};
  frame.sea.shallow = {0.0f, 0.4f, 0.3f, 1.0f};
  // A red box entirely under the surface, right in front of the camera.
  MeshInstance sunk;
  sunk.mesh = game::ToMeshId(game::GameMesh::Box);
  sunk.world = glm::translate(Mat4(1.0f), Vec3(0.0f, -1.0f, 12.0f)) * glm::scale(Mat4(1.0f), Vec3(6.0f, 1.0f, 6.0f));
  sunk.materials[0].color = kRed;
  frame.meshes.push_back(sunk);
  const RgbaImage image = Draw(frame);
  const Pixel near = image.Pixel(kSize / 2, kSize - 2);
  EXPECT_GT(near[1], near[0] + 30) << "green-blue water near the viewer, not the red box under it";
  EXPECT_EQ(CountPixels(image, 0, kSize / 2, kSize, kSize, [](const Pixel& p) { return Dominant(p, 0); }), 0);
  EXPECT_EQ(renderer_->LastFrameStats().instancesCulled, 1) << "what the sea hides is not drawn at all";
  // With the camera so low that the water may come nearer than the near plane, or without the
  // sea, the box is drawn.
  RenderFrame low = frame;
  low.camera.position.y = 0.4f;
  RenderFrame dry = frame;
  dry.sea.enabled = false;
  for (const RenderFrame* kept : {&low, &dry}) {
    Draw(*kept);
    EXPECT_EQ(renderer_->LastFrameStats().instancesCulled, 0);
  }
  // Out at the horizon the water turns into the sky's horizon colour: no seam between them.
  const int horizonRow = PixelOf(frame, Vec3(0.0f, 0.0f, 350.0f)).second;
  const Pixel below = image.Pixel(kSize / 2, std::min(horizonRow + 1, kSize - 1));
  const Pixel above = image.Pixel(kSize / 2, std::max(horizonRow - 2, 0));
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(below[static_cast<size_t>(c)], above[static_cast<size_t>(c)], 40) << c;
  EXPECT_GT(image.Pixel(kSize / 2, 0)[2], 200) << "sky overhead";

  // The waves move: two moments differ somewhere near the viewer.
  frame.timeSeconds = 1.3f;
  const RgbaImage later = Draw(frame);
  int changed = 0;
  for (int x = 0; x < kSize; ++x) changed += later.Pixel(x, kSize - 10) != image.Pixel(x, kSize - 10) ? 1 : 0;
  EXPECT_GT(changed, 10);
}

TEST_P(GlRendererTest, GroundShadowsDarkenARoundPatch) {
  RenderFrame frame;
  frame.camera = TopDown(6.0f);
  MeshInstance floor;
  floor.mesh = game::ToMeshId(game::GameMesh::Box);
  floor.world = glm::translate(Mat4(1.0f), Vec3(0.0f, -0.5f, 0.0f)) * glm::scale(Mat4(1.0f), Vec3(20.0f, 1.0f, 20.0f));
  floor.materials[0].color = Color::White();
  frame.meshes.push_back(floor);
  const RgbaImage lit = Draw(frame);
  GroundShadow shadow;
  shadow.center = Vec3(0.0f, 0.01f, 0.0f);
  shadow.radius = 1.0f;
  shadow.darkness = 0.8f;
  frame.shadows.push_back(shadow);
  const RgbaImage shaded = Draw(frame);
  const auto [cx, cy] = PixelOf(frame, Vec3(0.0f));
  const auto [ex, ey] = PixelOf(frame, Vec3(0.7f, 0.0f, 0.0f));
  const auto [ox, oy] = PixelOf(frame, Vec3(1.5f, 0.0f, 0.0f));
  EXPECT_LT(shaded.Pixel(cx, cy)[0], lit.Pixel(cx, cy)[0] * 0.45) << "dark in the middle";
  EXPECT_GT(shaded.Pixel(ex, ey)[0], shaded.Pixel(cx, cy)[0] + 20) << "soft toward the rim";
  EXPECT_EQ(shaded.Pixel(ox, oy), lit.Pixel(ox, oy)) << "nothing outside its radius";
  EXPECT_EQ(renderer_->LastFrameStats().drawCalls, 2) << "the floor and one call for every shadow";
}

TEST_P(GlRendererTest, DrawCallsDoNotGrowWithTheBoard) {
  RenderFrame frame;
  app::SampleFrame::Build({12, 6, true, true, 1.0f}, frame);
  renderer_->Render(frame, target_->Target());
  const RenderStats small = renderer_->LastFrameStats();
  app::SampleFrame::Build({100, 50, true, true, 1.0f}, frame);
  renderer_->Render(frame, target_->Target());
  const RenderStats large = renderer_->LastFrameStats();
  EXPECT_LT(small.drawCalls, 40);
  EXPECT_EQ(large.drawCalls, small.drawCalls);
  EXPECT_GT(large.instancesCulled, 10000);
}

TEST_P(GlRendererTest, CustomMeshesDrawAndBadIdsAreSkipped) {
  MeshBuilder builder;
  builder.AddBox(Vec3(0.0f), Vec3(2.0f, 0.2f, 2.0f));
  const MeshId slab = renderer_->AddMesh(builder.Build());
  EXPECT_GE(slab, game::ToMeshId(game::GameMesh::Count));
  MeshData broken = game::GameMeshes::Box();
  broken.indices.push_back(12345);
  EXPECT_THROW(renderer_->AddMesh(broken), std::invalid_argument);

  RenderFrame frame;
  frame.camera = TopDown(6.0f);
  MeshInstance instance;
  instance.mesh = slab;
  instance.materials[0].color = kBlue;
  frame.meshes.push_back(instance);
  instance.mesh = 9999;
  frame.meshes.push_back(instance);
  const RgbaImage image = Draw(frame);
  EXPECT_TRUE(Dominant(image.Pixel(kSize / 2, kSize / 2), 2));
  EXPECT_EQ(renderer_->LastFrameStats().unknownMeshes, 1);
}

INSTANTIATE_TEST_SUITE_P(BothApis, GlRendererTest, ::testing::Values(Api::DesktopGl33, Api::Gles30),
                         [](const ::testing::TestParamInfo<Api>& info) {
                           // These names become part of the test names, where GoogleTest accepts
                           // only letters, digits and underscores.
                           return info.param == Api::DesktopGl33 ? std::string("Gl33") : std::string("Gles30");
                         });

TEST(EglOffscreenContext, ClosingOneContextLeavesTheOthersWorking) {
  std::unique_ptr<EglOffscreenContext> first;
  try {
    first = std::make_unique<EglOffscreenContext>();
  } catch (const std::runtime_error& error) {
    GTEST_SKIP() << "no offscreen GL context: " << error.what();
  }
  { EglOffscreenContext second; }
  // Creating and destroying the second context may have changed which one is current, and the
  // renderer and framebuffer below are built in the current one.
  first->MakeCurrent();
  GlRenderer renderer;
  GlFramebuffer target(32, 32);
  RenderFrame frame;
  frame.camera.background = kRed;
  renderer.Render(frame, target.Target());
  // 0.9 × 255 = 229.5 and 0.1 × 255 = 25.5, both rounded up.
  EXPECT_EQ(target.ReadPixels().Pixel(16, 16), (Pixel{230, 26, 26, 255}));
  EXPECT_EQ(renderer.GlErrorCount(), 0);
}

TEST(GlFramebuffer, RejectsSizesTheDriverCannotHold) {
  std::unique_ptr<EglOffscreenContext> context;
  try {
    context = std::make_unique<EglOffscreenContext>();
  } catch (const std::runtime_error& error) {
    GTEST_SKIP() << "no offscreen GL context: " << error.what();
  }
  // A zero width, a negative height, and a width of 1,048,576 that is positive but beyond what
  // drivers support. The last is why a context is needed here.
  for (auto [w, h] : {std::pair{0, 10}, std::pair{10, -1}, std::pair{1 << 20, 4}}) {
    EXPECT_THROW(GlFramebuffer(w, h), std::runtime_error) << w << "x" << h;
  }
}

}  // namespace
}  // namespace platform
