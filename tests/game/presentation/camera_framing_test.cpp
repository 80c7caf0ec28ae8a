// The camera of the game's own match scene, seen through its own projection (the one the renderer
// draws with) at the screen shapes of phones and a desktop: the player sits in the lower middle,
// most of the board's width is in view on portrait phones, and the board does not sink on the
// screen when the player's tank runs dry and it lands.
#include "game/presentation/camera_framing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "app/game_setup.h"
#include "app/sim/headless_game.h"
#include "game/characters/character_actions.h"
#include "game/characters/water_jet.h"
#include "game/match/grid_element.h"
#include "game/match/grid_generator.h"
#include "game/match/level_manager.h"
#include "game/presentation/camera_follow.h"
#include "platform/core/screen.h"
#include "platform/render/components/camera.h"
#include "platform/scene/transform.h"

namespace game {
namespace {

using platform::Vec2;
using platform::Vec3;

struct Shape {
  const char* name;
  int width, height;
  bool portrait;
};

class CameraFramingScene : public ::testing::Test {
 protected:
  void TearDown() override {
    game_.reset();
    platform::Screen::SetSize(app::HeadlessGame::kScreenWidth, app::HeadlessGame::kScreenHeight);
  }

  // The match on a screen of `shape`, started by a tap with nobody steering, after `seconds`.
  void Play(const Shape& shape, float seconds) {
    app::HeadlessGame::Setup setup;
    setup.assetFolder = app::GameSetup::DefaultAssetFolder();
    setup.presentation = true;  // a headless game leaves the camera where the scene put it
    game_ = std::make_unique<app::HeadlessGame>(setup);
    game_->Loop().SetInputLatch({});
    platform::Screen::SetSize(shape.width, shape.height);
    game_->RunFrames(10);
    game_->Input().Tap(Vec2(shape.width * 0.5f, shape.height * 0.5f));
    Run(seconds);
    ASSERT_EQ(LevelManager::Live()->gameState, LevelManager::GameState::Play);
  }
  void Run(float seconds) { game_->RunFrames(static_cast<int>(seconds * 60.0f)); }

  const platform::Transform& Player() const { return *LevelManager::Live()->mainCharacter->GetTransform().Parent(); }
  WaterJet& PlayerJet() const { return *LevelManager::Live()->mainCharacter->jet.Live(); }
  // A world point on the screen, as a share of its width and height from the bottom left.
  static Vec2 OnScreen(const Vec3& world) {
    const Vec3 pixel = platform::Camera::Main()->WorldToScreenPoint(world);
    return Vec2(pixel.x / platform::Screen::Width(), pixel.y / platform::Screen::Height());
  }
  // Share of the board's width, across the player's row, that lies on the screen.
  float VisibleBoardWidth() const {
    const GridGenerator& board = *GridGenerator::Live();
    const float tile = board.GetGridElement(0).Size().x;
    const float z = Player().Position().z;
    const float left = OnScreen(Vec3(-0.5f * tile, 0.0f, z)).x;
    const float right = OnScreen(Vec3(board.MaxWidth() - 0.5f * tile, 0.0f, z)).x;
    const float seen = std::min(right, 1.0f) - std::max(left, 0.0f);
    return std::max(seen, 0.0f) / (right - left);
  }
  // The board's height on the screen along the player's column, clipped to the screen.
  float BoardScreenHeight() const {
    const GridGenerator& board = *GridGenerator::Live();
    const float x = Player().Position().x;
    const float nearEdge = OnScreen(Vec3(x, 0.0f, 0.0f)).y;
    const float farEdge = OnScreen(Vec3(x, 0.0f, board.MaxHeight())).y;
    return std::clamp(farEdge, 0.0f, 1.0f) - std::clamp(nearEdge, 0.0f, 1.0f);
  }

  std::unique_ptr<app::HeadlessGame> game_;
};

const Shape kShapes[] = {{"9:16", 1080, 1920, true}, {"9:19.5", 1080, 2340, true}, {"16:9", 1920, 1080, false}};

TEST_F(CameraFramingScene, PutsThePlayerLowerMiddleAndTheBoardWidthInViewOnPhones) {
  for (const Shape& shape : kShapes) {
    Play(shape, 1.5f);
    const Vec2 player = OnScreen(Player().Position());
    EXPECT_GT(player.x, 0.3f) << shape.name;
    EXPECT_LT(player.x, 0.7f) << shape.name;
    // Lower middle: below the centre, clear of the bottom edge, with the land ahead above it.
    EXPECT_GT(player.y, 0.15f) << shape.name;
    EXPECT_LT(player.y, 0.5f) << shape.name;
    if (shape.portrait) {
      EXPECT_GE(VisibleBoardWidth(), 0.7f) << shape.name;
    }
    EXPECT_GT(OnScreen(Vec3(Player().Position().x, 0.0f, GridGenerator::Live()->MaxHeight())).y, player.y)
        << shape.name << ": the far side of the board is out of view";
    game_.reset();
  }
}

TEST_F(CameraFramingScene, TheBoardKeepsItsScreenHeightWhenThePlayerLands) {
  for (const Shape& shape : kShapes) {
    Play(shape, 1.5f);
    ASSERT_TRUE(PlayerJet().ActiveJet()) << shape.name;
    const float flyingHeight = Player().Position().y;
    const float flying = BoardScreenHeight();
    PlayerJet().rateOfDescent = 1000.0f;  // the tank runs dry at the next physics step
    Run(2.0f);
    ASSERT_FALSE(PlayerJet().ActiveJet()) << shape.name;
    ASSERT_LT(Player().Position().y, flyingHeight - 1.0f) << shape.name << ": the player did not land";
    EXPECT_NEAR(BoardScreenHeight(), flying, 0.15f * flying) << shape.name;
    game_.reset();
  }
}

TEST_F(CameraFramingScene, NarrowScreensMoveTheCameraBackWideOnesKeepTheScenesDistance) {
  Play(kShapes[0], 0.5f);
  const CameraFraming& framing = *platform::Camera::Main()->GetComponent<CameraFraming>();
  const float sceneDepth = 17.0f;
  const float boardWidth = 12.0f;
  const Vec3 forward = framing.GetTransform().Forward();
  const auto depth = [&](float aspect, float width) { return -glm::dot(framing.Offset(aspect, width, sceneDepth), forward); };
  EXPECT_NEAR(depth(16.0f / 9.0f, boardWidth), sceneDepth, 1e-3f);
  EXPECT_GT(depth(9.0f / 19.5f, boardWidth), depth(9.0f / 16.0f, boardWidth));
  EXPECT_GT(depth(9.0f / 16.0f, boardWidth), sceneDepth);
  // A huge board does not send the camera off into the distance.
  EXPECT_NEAR(depth(9.0f / 16.0f, 500.0f), framing.maxDepth, 1e-3f);
}

// The offsets the framing hands the follow a little into a match on a 9:16 screen, with `early`
// done before the first frame and `late` just before the last one.
Vec3 FramedOffsets(const std::function<void()>& early, const std::function<void()>& late) {
  app::HeadlessGame::Setup setup;
  setup.assetFolder = app::GameSetup::DefaultAssetFolder();
  setup.presentation = true;  // a headless game leaves the camera where the scene put it
  app::HeadlessGame game(setup);
  game.Loop().SetInputLatch({});
  platform::Screen::SetSize(1080, 1920);
  early();
  game.RunFrames(10);
  game.Input().Tap(Vec2(540.0f, 960.0f));
  game.RunFrames(30);
  late();
  game.RunFrames(1);
  const CameraFollow& follow = *platform::Camera::Main()->GetComponent<CameraFollow>();
  const Vec3 offsets(follow.offsetX, follow.offsetY, follow.offsetZ);
  platform::Screen::SetSize(app::HeadlessGame::kScreenWidth, app::HeadlessGame::kScreenHeight);
  return offsets;
}

// The framing is worked out again only when something it reads changes: a change in the middle of
// a match frames the camera as a match that had it from the start.
TEST(CameraFramingChange, AChangeMidMatchFramesAsIfItHadBeenThereFromTheStart) {
  const auto framing = [] { return platform::Camera::Main()->GetComponent<CameraFraming>(); };
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"much narrower screen", [] { platform::Screen::SetSize(1080, 3200); }},
      {"narrower screen", [] { platform::Screen::SetSize(1080, 2340); }},
      {"field of view", [] { platform::Camera::Main()->fieldOfView = 40.0f; }},
      {"player's screen height", [&] { framing()->playerScreenHeight = 0.45f; }},
      {"share of the board in view", [&] { framing()->boardWidthShare = 2.0f; }},
      {"camera turned", [&] {
         platform::Transform& view = framing()->GetTransform();
         view.SetRotation(platform::math::FromEulerDegrees(Vec3(50.0f, 10.0f, 0.0f)));
       }},
  };
  const auto nothing = [] {};
  const Vec3 unchanged = FramedOffsets(nothing, nothing);
  for (const Case& c : cases) {
    const Vec3 fromStart = FramedOffsets(c.change, nothing);
    const Vec3 midMatch = FramedOffsets(nothing, c.change);
    EXPECT_GT(glm::length(fromStart - unchanged), 1e-3f) << c.name << ": the change should matter";
    EXPECT_LT(glm::length(midMatch - fromStart), 1e-4f) << c.name;
  }
}

}  // namespace
}  // namespace game
