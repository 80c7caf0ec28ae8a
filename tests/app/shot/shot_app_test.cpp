/*
 * Checks the command that plays a scene for some frames and writes the last one as a PNG. Size
 * parsing is tested on its own. The other tests share a small scene in which a red tile moves one
 * unit per frame below a camera, so both a frame counter and the picture tell how far the game
 * ran. Refusals must come before any frame; tests that draw need an EGL device and are skipped
 * without one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/desktop/exit_codes.h"
#include "app/shot/shot_app.h"
#include "platform/core/screen.h"
#include "platform/render/components/camera.h"
#include "platform/render/components/material_asset.h"
#include "platform/render/components/mesh_filter.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/gl/egl_offscreen_context.h"
#include "support/scene_fixture.h"
#include "support/scratch_folder.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace app {
namespace {

// Pure blue against pure red, so one pixel's red and blue channels tell which of the two was drawn
// there.
const platform::Color kBackground{0.0f, 0.0f, 1.0f, 1.0f};
const platform::Color kTile{1.0f, 0.0f, 0.0f, 1.0f};

TEST(ShotOptionsTest, SizesAreWidthByHeightWithinLimits) {
  struct Case {
    const char* text;
    bool valid;
    int width;
    int height;
  };
  // The rows cover both limits (1 and 8192 pass, 0 and 8193 do not), either case of the x, stray
  // characters on each side, and a number too large for an int. Refused rows leave the sizes out,
  // which sets them to zero.
  const Case cases[] = {
      {"1080x1920", true, 1080, 1920}, {"540X960", true, 540, 960}, {"1x8192", true, 1, 8192},
      {"0x10", false}, {"10x0", false}, {"8193x10", false}, {"-5x10", false}, {"10x", false},
      {"x10", false},  {"10x10x", false}, {"10*10", false}, {" 10x10", false}, {"10x10 ", false},
      {"", false},     {"99999999999x1", false},
  };
  for (const Case& c : cases) {
    // No accepted size is negative, so -1 still standing afterwards shows that a failed parse
    // wrote nothing.
    int width = -1;
    int height = -1;
    EXPECT_EQ(ParseShotSize(c.text, width, height), c.valid) << "'" << c.text << "'";
    if (c.valid) {
      EXPECT_EQ(width, c.width) << c.text;
      EXPECT_EQ(height, c.height) << c.text;
    } else {
      EXPECT_EQ(width, -1) << "untouched on failure: " << c.text;
    }
  }
}

// Holds the scene, the options that are valid for it, and a pointer to the component that counts
// frames. A test changes just the option it is about.
class ShotTest : public testing_support::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    folder_ = testing_support::MakeScratchFolder("shot_app_test");
    // A camera above a red tile that moves one unit along +x each frame, over a blue background.
    LoadScene([this](platform::Scene& scene) {
      platform::SceneObject& camera = scene.CreateObject("camera");
      // The camera looks straight down from four units up. Forward is passed as its up direction,
      // because the world's up would be parallel to the view.
      camera.GetTransform().SetPositionAndRotation(
          platform::Vec3(0.0f, 4.0f, 0.0f), platform::math::LookRotation(platform::math::kDown, platform::math::kForward));
      platform::Camera& view = camera.AddComponent<platform::Camera>();
      view.clearFlags = platform::Camera::ClearMode::SolidColor;
      view.backgroundColor = kBackground;
      platform::SceneObject& tile = scene.CreateObject("tile");
      tile.AddComponent<platform::MeshFilter>().mesh = "HexTile";
      auto material = std::make_shared<platform::MaterialAsset>();
      material->color = kTile;
      tile.AddComponent<platform::MeshRenderer>().materials.emplace_back(material);
      // Two units left of the camera's axis and one unit per frame: after the two frames set
      // below, the tile is at x = 0, in the middle of the picture.
      tile.GetTransform().SetPosition(platform::Vec3(-2.0f, 0.0f, 0.0f));
      // The tile owns the component. This pointer is good only while the loaded scene and its tile
      // exist.
      mover_ = &tile.AddComponent<Mover>();
    });
    options_.scenes = &scenes_;
    options_.out = (folder_ / "shot.png").string();
    options_.width = 90;
    options_.height = 160;
    options_.frames = 2;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Tries once to create an offscreen context and remembers the answer for the whole process. The
  // probe is destroyed before the lambda returns, so no context from here is left over when a test
  // draws.
  static bool HasEgl() {
    static const bool available = [] {
      try {
        platform::EglOffscreenContext probe;
        return true;
      } catch (const std::exception&) {
        return false;
      }
    }();
    return available;
  }

  // Counts its frames and moves by a fixed step, independent of the frame time, so the position
  // depends on the number of frames alone.
  class Mover : public platform::Component {
   public:
    void OnFrame() override {
      ++frames;
      GetTransform().SetPosition(GetTransform().Position() + platform::Vec3(1.0f, 0.0f, 0.0f));
    }
    int frames = 0;
  };

  Mover* mover_ = nullptr;
  ShotOptions options_;
  std::filesystem::path folder_;
};

TEST_F(ShotTest, BadOptionsAreRefusedWithAReasonBeforeAnythingRuns) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, since none of the lambdas in the table captures
    // anything.
    void (*spoil)(ShotOptions&);
    const char* says;
  };
  const Case cases[] = {
      {"no output", [](ShotOptions& o) { o.out.clear(); }, "--out"},
      {"not a png", [](ShotOptions& o) { o.out = "picture.jpg"; }, ".png"},
      {"only an extension", [](ShotOptions& o) { o.out = ".png"; }, ".png"},
      {"negative frames", [](ShotOptions& o) { o.frames = -1; }, "--frames"},
      {"no width", [](ShotOptions& o) { o.width = 0; }, "--size"},
      {"too tall", [](ShotOptions& o) { o.height = kMaxShotSide + 1; }, "--size"},
      {"no frame step", [](ShotOptions& o) { o.frameStep = 0.0f; }, "frame step"},
      {"no scenes", [](ShotOptions& o) { o.scenes = nullptr; }, "scenes"},
  };
  for (const Case& c : cases) {
    // Each case spoils a fresh copy, so the refusal can have no other cause than the option named
    // in the row.
    ShotOptions options = options_;
    c.spoil(options);
    // Cleared for each case, because exactly one error is expected from each run.
    log_.Clear();
    EXPECT_EQ(RunShot(options), kExitBadUsage) << c.name;
    ASSERT_EQ(log_.Errors().size(), 1u) << c.name;
    EXPECT_NE(log_.Errors()[0].find(c.says), std::string::npos) << c.name << ": " << log_.Errors()[0];
  }
  // Checked once after all the cases: the counter only grows, so zero here means that none of them
  // ran a frame.
  EXPECT_EQ(mover_->frames, 0);
  EXPECT_TRUE(CheckShotOptions(options_).empty());
  // The extension is accepted in capitals too.
  options_.out = "UPPER.PNG";
  EXPECT_TRUE(CheckShotOptions(options_).empty());
}

TEST_F(ShotTest, WritesThePictureOfTheLastFrameAtTheAskedSize) {
  if (!HasEgl()) GTEST_SKIP() << "no EGL device";
  ASSERT_EQ(RunShot(options_), kExitOk) << (log_.Errors().empty() ? "" : log_.Errors()[0]);
  EXPECT_EQ(mover_->frames, 2);
  EXPECT_EQ(platform::Screen::Width(), 90) << "the game saw the picture's size as its screen";
  EXPECT_EQ(platform::Screen::Height(), 160);

  int width = 0, height = 0, channels = 0;
  // The final 4 asks for four bytes per pixel whatever the file holds; channels receives the
  // file's own count. The buffer belongs to the caller and goes back through stbi_image_free.
  stbi_uc* pixels = stbi_load(options_.out.c_str(), &width, &height, &channels, 4);
  ASSERT_NE(pixels, nullptr) << "not a readable PNG";
  EXPECT_EQ(width, 90);
  EXPECT_EQ(height, 160);
  // Rows follow each other without padding. Pixel (45, 80) of a picture 90 wide starts at byte (80
  // * 90 + 45) * 4 = 28980.
  const auto at = [&](int x, int y) { return pixels + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4; };
  // After two frames the tile sits under the camera; the corner shows the background.
  EXPECT_GT(at(45, 80)[0], 150);
  // Ranges rather than exact colours: red must clearly win at the centre, blue in the corner.
  EXPECT_LT(at(45, 80)[2], 60);
  EXPECT_LT(at(2, 2)[0], 30);
  EXPECT_GT(at(2, 2)[2], 200);
  stbi_image_free(pixels);
}

TEST_F(ShotTest, TheCallersLoopRunsTheFramesAndZeroFramesShowsTheSceneAsLoaded) {
  if (!HasEgl()) GTEST_SKIP() << "no EGL device";
  int latches = 0;
  platform::FrameLoop loop(scenes_);
  // The latch runs once per frame of this loop, so five calls prove that RunShot used the loop it
  // was given and not one of its own.
  loop.SetInputLatch([&] { ++latches; });
  options_.loop = &loop;
  options_.frames = 5;
  EXPECT_EQ(RunShot(options_), kExitOk);
  EXPECT_EQ(latches, 5);
  EXPECT_EQ(mover_->frames, 5);

  // Without a loop from the caller RunShot has to manage by itself. The counter keeps its 5 from
  // the run above, so an unchanged value means zero further frames.
  options_.loop = nullptr;
  options_.frames = 0;
  EXPECT_EQ(RunShot(options_), kExitOk);
  EXPECT_EQ(mover_->frames, 5);
}

// Where the picture cannot go is found out before the match is played, not after it.
TEST_F(ShotTest, AnOutputThatCannotBeWrittenIsRefusedBeforeAnyFrame) {
  // A folder with a valid picture name passes the check of the extension and has to be caught by
  // looking at the disk.
  std::filesystem::create_directories(folder_ / "taken.png");
  const struct {
    std::string out;
    const char* says;
  } cases[] = {{(folder_ / "missing" / "folder" / "shot.png").string(), "the folder for --out does not exist"},
               {(folder_ / "taken.png").string(), "--out names a folder"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    log_.Clear();
    options_.out = c.out;
    EXPECT_EQ(RunShot(options_), kExitBadUsage);
    ASSERT_EQ(log_.Errors().size(), 1u);
    EXPECT_NE(log_.Errors()[0].find(c.says), std::string::npos) << log_.Errors()[0];
    EXPECT_EQ(mover_->frames, 0);
  }
  // The refusal must not create the missing folder on the way.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "missing"));
}

}  // namespace
}  // namespace app
