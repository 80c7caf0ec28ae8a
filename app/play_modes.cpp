#include "app/play_modes.h"

#include <cstdio>
#include <exception>
#include <memory>

#include "app/desktop/desktop_app.h"
#include "app/game_setup.h"
#include "app/shot/shot_app.h"
#include "app/sim/headless_game.h"
#include "platform/assets/folder_asset_source.h"
#include "platform/core/random.h"
#include "platform/loop/scene_manager.h"

namespace app {

int RunDesktopGame(uint64_t seed) {
  try {
    platform::Random::Shared().Seed(seed);
    auto source = std::make_shared<platform::FolderAssetSource>(GameSetup::DefaultAssetFolder());
    platform::SceneManager scenes;
    GameSetup::AddScenes(scenes, source);
    DesktopOptions options;
    options.scenes = &scenes;
    options.loop = GameSetup::LoopSettings(*source);
    return RunDesktop(options);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "hexgrove: %s\n", error.what());
    return 1;
  }
}

int RunShotOfMatch(const ShotCommand& command) {
  ShotOptions options;
  options.out = command.out;
  options.frames = command.frames;
  if (!ParseShotSize(command.size, options.width, options.height)) {
    std::fprintf(stderr, "hexgrove shot: --size must look like 1080x1920, not '%s'\n",
                 command.size.c_str());
    return 2;
  }
  const bool png = command.out.size() > 4 && command.out.compare(command.out.size() - 4, 4, ".png") == 0;
  if (!png) {
    // Refused before any level starts, so nothing is loaded or reported for a bad command.
    std::fprintf(stderr, "hexgrove shot: the output file must end in .png: '%s'\n", command.out.c_str());
    return 2;
  }
  try {
    HeadlessGame::Setup setup;
    setup.assetFolder = GameSetup::DefaultAssetFolder();
    setup.seed = command.seed;
    HeadlessGame game(setup);
    options.scenes = &game.Scenes();
    options.loop = &game.Loop();
    options.afterFrame = [&game] { game.CheckCreation(); };
    return RunShot(options);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "hexgrove shot: %s\n", error.what());
    return 1;
  }
}

}  // namespace app
