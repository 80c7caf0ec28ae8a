#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "app/sim/headless_game.h"
#include "game/characters/water_gallon.h"
#include "game/presentation/game_look.h"
#include "game/presentation/ui_manager.h"
#include "platform/core/log.h"
#include "platform/render/gl/egl_offscreen_context.h"
#include "platform/render/gl/gl_framebuffer.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/scene_view/scene_renderer.h"
#include "platform/scene/scene.h"
#include "platform/ui/components/label.h"

namespace app {
namespace {

// A file that can't be opened leaves the stream without text, which parse rejects with an
// exception, so a missing asset fails the test instead of passing as an empty document.
nlohmann::json ReadAsset(const std::string& path) {
  std::ifstream file(GameSetup::DefaultAssetFolder() + "/" + path);
  return nlohmann::json::parse(file);
}

// Takes the height of the first object that carries the component. It throws when there is none,
// because a made-up default would let the island checks pass or fail against the wrong height.
float SeaLevel() {
  const nlohmann::json scene = ReadAsset("scenes/match.json");
  for (const nlohmann::json& object : scene["objects"]) {
    for (const nlohmann::json& component : object.value("components", nlohmann::json::array())) {
      if (component["type"] == "SeaSurface") return object["position"][1].get<float>();
    }
  }
  throw std::runtime_error("the match scene has no SeaSurface");
}

// An offscreen GL context, or none (with the reason) on a machine without one: the drawing tests
// then skip instead of failing.
std::unique_ptr<platform::EglOffscreenContext> OffscreenContext(std::string& failure) {
  try {
    return std::make_unique<platform::EglOffscreenContext>();
  } catch (const std::exception& error) {
    failure = error.what();
    return nullptr;
  }
}

// An object without a MeshFilter gives an empty string, which matches neither "HexTile" nor "Box":
// it is then sorted with the decorations and taken to stand on its origin.
std::string MeshOf(const nlohmann::json& object) {
  for (const nlohmann::json& component : object.value("components", nlohmann::json::array())) {
    if (component["type"] == "MeshFilter") return component["fields"]["mesh"];
  }
  return "";
}

// The tile's collider is sized in the template, apart from its mesh; both must describe the same
// prism, or characters would stand beside or inside the tile they see.
TEST(MatchLookTest, TheTileColliderCoversTheTileMesh) {
  const nlohmann::json tile = ReadAsset("templates/tile.json");
  nlohmann::json bounds, collider;
  for (const nlohmann::json& component : tile["components"]) {
    if (component["type"] == "MeshFilter") bounds = component["fields"]["boundsSize"];
    if (component["type"] == "HexPrismCollider") collider = component["fields"];
  }
  ASSERT_TRUE(bounds.is_array());
  ASSERT_TRUE(collider.is_object());
  EXPECT_FLOAT_EQ(collider.value("width", 0.0f), bounds[0].get<float>());
  EXPECT_FLOAT_EQ(collider.value("height", 0.0f), bounds[1].get<float>());
}

// Every level's decorations stand on an island above the sea, none floats beside the board.
TEST(MatchLookTest, DecorationsStandOnIslandsAboveTheSea) {
  const float sea = SeaLevel();
  for (int level = 1; level <= 5; ++level) {
    const std::string path = "templates/levels/level_" + std::to_string(level) + ".json";
    const nlohmann::json document = ReadAsset(path);
    std::vector<nlohmann::json> islands, decorations;
    for (const nlohmann::json& group : document["children"]) {
      if (group["name"] != "Decoration") continue;
      for (const nlohmann::json& item : group["children"]) {
        (MeshOf(item) == "HexTile" ? islands : decorations).push_back(item);
      }
    }
    // Without this, a level whose group was renamed or emptied would pass, since the loop below
    // would have nothing to check.
    ASSERT_FALSE(decorations.empty()) << path;
    for (const nlohmann::json& decoration : decorations) {
      const auto& at = decoration["position"];
      const auto& scale = decoration["scale"];
      // Boxes are centred; trees stand on their origin.
      const float base = at[1].get<float>() - (MeshOf(decoration) == "Box" ? scale[1].get<float>() * 0.5f : 0.0f);
      bool standing = false;
      for (const nlohmann::json& island : islands) {
        const auto& spot = island["position"];
        // Half the x scale is used as a radius, so an island of scale 3 reaches 1.5 from its
        // centre. Only the decoration's centre has to lie inside, not its whole width.
        const float reach = island["scale"][0].get<float>() * 0.5f;
        const bool under = std::hypot(spot[0].get<float>() - at[0].get<float>(), spot[2].get<float>() - at[2].get<float>()) < reach;
        const float top = spot[1].get<float>();
        // An island's own y counts as its top. With the sea at 0, an island at 0.3 carries a box
        // of height 1 centred at 0.8, whose base is 0.8 - 0.5 = 0.3; an island at 0.04 is too low
        // to count.
        if (under && top > sea + 0.05f && std::fabs(base - top) < 0.1f) standing = true;
      }
      EXPECT_TRUE(standing) << path << ": " << decoration["name"] << " stands on no island";
    }
  }
}

// The real match at the portrait reference size, mid-play: the sea and shadows are drawn within
// the draw-call budget, the gallons bob, and the start panel named the game.
TEST(MatchLookTest, AMatchFrameShowsTheSeaAndShadowsWithinTheDrawCallBudget) {
  std::string failure;
  const std::unique_ptr<platform::EglOffscreenContext> context = OffscreenContext(failure);
  if (!context) GTEST_SKIP() << "no offscreen GL: " << failure;
  platform::Log::SetQuiet(true);
  HeadlessGame::Setup setup;
  setup.assetFolder = GameSetup::DefaultAssetFolder();
  setup.seed = 3;
  HeadlessGame game(setup);
  game.RunFrames(2);
  const game::UIManager& hud = *game::UIManager::InstanceRef().Live();
  std::vector<platform::Label*> labels;
  hud.startPanel->GetSceneObject().GetComponentsInChildren(labels, true);
  bool named = false;
  for (const platform::Label* label : labels) named = named || label->text == "Hexgrove";
  EXPECT_TRUE(named) << "the start panel shows the game's name";

  // Play on until a tank has run dry and gallons lie about (or the match has gone on long).
  const auto gallonsLying = [&game] {
    std::vector<game::WaterGallon*> found;
    for (platform::Component* component : game.Scenes().ActiveScene()->LiveComponents()) {
      auto* gallon = dynamic_cast<game::WaterGallon*>(component);
      if (gallon && gallon->IsActiveAndEnabled()) found.push_back(gallon);
    }
    return found;
  };
  for (int frame = 0; frame < 100 * 60 && gallonsLying().empty() && !HeadlessGame::MatchOver(); ++frame) {
    game.RunFrame();
  }
  game.RunFrames(10);
  platform::GlRenderer renderer;
  platform::GlFramebuffer target(HeadlessGame::kScreenWidth, HeadlessGame::kScreenHeight);
  platform::SceneRenderer view;
  game::GameLook::Install(view, renderer);
  platform::RenderFrame frame;
  view.Fill(*game.Scenes().ActiveScene(), HeadlessGame::kScreenWidth, HeadlessGame::kScreenHeight, frame);
  renderer.Render(frame, target.Target());
  platform::Log::SetQuiet(false);

  EXPECT_TRUE(frame.sea.enabled);
  const size_t gallons = gallonsLying().size();
  EXPECT_GT(gallons, 0u) << "a tank ran dry and gallons lie about";
  EXPECT_GE(view.Stats().shadows, 4 + static_cast<int>(gallons)) << "the characters alive and every gallon cast shadows";
  EXPECT_LT(renderer.LastFrameStats().drawCalls, 40);
  EXPECT_EQ(renderer.GlErrorCount(), 0);
}

// Every level's match frame, drawn with the renderer's shortcuts (batches without the fog
// planes, no background under a sea that fills the view) and without them, gives the same
// picture to the last bit.
TEST(MatchLookTest, EveryLevelDrawsTheSamePictureWithAndWithoutTheDrawShortcuts) {
  std::string failure;
  const std::unique_ptr<platform::EglOffscreenContext> context = OffscreenContext(failure);
  if (!context) GTEST_SKIP() << "no offscreen GL: " << failure;
  platform::Log::SetQuiet(true);
  platform::GlFramebuffer target(HeadlessGame::kScreenWidth, HeadlessGame::kScreenHeight);
  for (int level = 0; level < 5; ++level) {
    SCOPED_TRACE("level index " + std::to_string(level));
    HeadlessGame::Setup setup;
    setup.assetFolder = GameSetup::DefaultAssetFolder();
    setup.seed = 3;
    setup.presentation = true;
    setup.overrides.level = level;
    HeadlessGame game(setup);
    game.RunFrames(15 * 60);
    platform::GlRenderer renderer;
    platform::SceneRenderer view;
    game::GameLook::Install(view, renderer);
    platform::RenderFrame frame;
    view.Fill(*game.Scenes().ActiveScene(), HeadlessGame::kScreenWidth, HeadlessGame::kScreenHeight, frame);
    renderer.Render(frame, target.Target());
    const platform::RgbaImage quick = target.ReadPixels();
    const int quickDraws = renderer.LastFrameStats().drawCalls;
    renderer.SetDrawShortcuts(false);
    renderer.Render(frame, target.Target());
    const platform::RgbaImage full = target.ReadPixels();
    const int fullDraws = renderer.LastFrameStats().drawCalls;
    renderer.SetDrawShortcuts(true);
    EXPECT_TRUE(quick.rgba == full.rgba);
    EXPECT_EQ(fullDraws - quickDraws, 1) << "the sea fills the match view, so the background is left out";
    EXPECT_EQ(renderer.GlErrorCount(), 0);
  }
  platform::Log::SetQuiet(false);
}

}  // namespace
}  // namespace app
