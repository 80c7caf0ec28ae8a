/*
 * Checks what a player sees when the game's data is bad: first the wrapping of the error text
 * alone, then a whole desktop run. That run lays a broken board over the shipped assets, is capped
 * at three frames, and passes its label text out through the afterFrame hook, to be judged with
 * the exit code.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/desktop/desktop_app.h"
#include "app/desktop/error_scene.h"
#include "app/desktop/exit_codes.h"
#include "app/game_setup.h"
#include "app/play_modes.h"
#include "framework/levels/game_levels_controller.h"
#include "platform/core/log.h"
#include "platform/core/scoped_engine_context.h"
#include "platform/loop/scene_manager.h"
#include "platform/scene/scene.h"
#include "platform/services/analytics_client.h"
#include "platform/services/outbox_transport.h"
#include "platform/services/preferences_store.h"
#include "platform/ui/components/label.h"
#include "support/patched_asset_source.h"
#include "support/scratch_folder.h"

namespace app {
namespace {

TEST(ErrorSceneTest, WrapsAtSpacesAndCutsOverlongWords) {
  // Adding "ccc" to "a bb" would make 8 characters, past the limit of 6, so the space becomes the
  // line break.
  EXPECT_EQ(ErrorScene::Wrap("a bb ccc dddd", 6), "a bb\nccc\ndddd");
  EXPECT_EQ(ErrorScene::Wrap("abcdefghij", 4), "abcd\nefgh\nij");
  EXPECT_EQ(ErrorScene::Wrap("", 4), "");
}

// The window on a board that cannot be laid: the error scene replaces the match, its label names
// the error, and the run ends with exit code 1.
TEST(DesktopAppTestBrokenData, TheWindowShowsTheErrorInsteadOfAnEmptyMatch) {
  platform::ScopedEngineContext context;
  // SDL picks its video driver when video starts, so this has to be set before the run.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const std::filesystem::path data = testing_support::MakeScratchFolder("desktop_game_test");
  platform::PreferencesStore preferences(data.string());
  platform::AnalyticsClient analytics(std::make_unique<platform::OutboxTransport>(data.string()));
  framework::GameLevelsController::SetServices(&preferences, &analytics);
  platform::LogCapture log;

  std::ifstream reproducer(std::string(HEXGROVE_FIXTURE_DIR) + "/bad_content/board_not_square.json");
  auto source = std::make_shared<testing_support::PatchedAssetSource>(GameSetup::DefaultAssetFolder(),
                                                                      nlohmann::json::parse(reproducer));
  DesktopOptions options;
  options.maxFrames = 3;
  std::string shown;
  // Every frame overwrites the text, so what remains is the last label visited on the last frame.
  options.afterFrame = [&shown](int) {
    const platform::Scene* scene = platform::SceneManager::Current()->ActiveScene();
    for (const platform::Component* component : scene->LiveComponents()) {
      if (const auto* label = dynamic_cast<const platform::Label*>(component)) shown = label->text;
    }
  };
  const int code = RunDesktopGameOn(source, options);
  unsetenv("SDL_VIDEODRIVER");
  std::filesystem::remove_all(data);
  // GTEST_SKIP returns from the test, so the driver variable and scratch folder are cleaned up
  // first.
  if (code == kExitNoDisplay) GTEST_SKIP() << "no GL window on the offscreen driver";
  EXPECT_EQ(code, kExitFailure);
  EXPECT_NE(shown.find("The game data has an error"), std::string::npos) << shown;
  EXPECT_NE(shown.find("square"), std::string::npos) << shown;
}

}  // namespace
}  // namespace app
