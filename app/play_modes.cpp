/*
 * Starts the game in a window or takes an offscreen picture of a match, turning exceptions and bad
 * arguments into exit codes. RunDesktopGame prepares the seed, assets and optional recorder, then
 * RunDesktopGameOn registers the scenes, loads the match and runs the window, switching to an
 * error scene if the match cannot be built. RunShotOfMatch checks its command before it creates a
 * headless game to draw.
 */
#include "app/play_modes.h"

#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "app/desktop/desktop_app.h"
#include "app/desktop/error_scene.h"
#include "app/desktop/exit_codes.h"
#include "app/match_creation_check.h"
#include "app/game_setup.h"
#include "app/replay/replay_recorder.h"
#include "app/shot/shot_app.h"
#include "app/sim/headless_game.h"
#include "platform/assets/folder_asset_source.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/loop/scene_manager.h"
#include "platform/services/data_folder.h"
#include "platform/services/file_system.h"

namespace app {

int RunDesktopGame(uint64_t seed, bool record) {
  try {
    platform::Random::Shared().Seed(seed);
    auto source = std::make_shared<platform::FolderAssetSource>(GameSetup::DefaultAssetFolder());
    DesktopOptions options;
    options.loop = GameSetup::LoopSettings(*source);
    std::unique_ptr<ReplayRecorder> recorder;
    if (record) {
      ReplayRecorder::Options recording;
      recording.folder =
          platform::DataFolder::Join(platform::DataFolder::Resolve(platform::FileSystem::Native()), "replays");
      recording.source = "desktop";
      recording.seed = seed;
      recording.keep = kReplaysKept;
      recorder = std::make_unique<ReplayRecorder>(recording);
    }
    const int code = RunDesktopGameOn(source, options, recorder.get());
    if (recorder) {
      for (const std::string& path : recorder->Written()) platform::Log::Info("hexgrove: recorded " + path);
    }
    return code;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "hexgrove: %s\n", error.what());
    return kExitFailure;
  }
}

int RunDesktopGameOn(std::shared_ptr<platform::AssetSource> source, DesktopOptions options,
                     ReplayRecorder* recorder) {
  // Declared before the scene manager so that it is already watching the log when the first scene
  // loads, and still is while the scenes are destroyed.
  MatchCreationCheck creation;
  platform::SceneManager scenes;
  GameSetup::AddScenes(scenes, source);
  if (recorder) {
    recorder->Listen(scenes);
    // Wraps the caller's hook instead of replacing it. The capture copies the old function before
    // the assignment overwrites it, and the recorder is attached first.
    options.configureLoop = [recorder, configure = options.configureLoop](platform::FrameLoop& loop) {
      recorder->Watch(loop);
      if (configure) configure(loop);
    };
  }
  // Broken data shows its error in the window rather than an empty or half-built match.
  std::string shownError;
  // The builder reads shownError through a reference when the scene loads, not now, so showError
  // stores the message before it loads or requests this scene.
  const int errorScene =
      scenes.AddScene("error", [&shownError](platform::Scene& scene) { ErrorScene::Build(scene, shownError); });
  const auto showError = [&](const std::string& message, bool now) {
    shownError = message;
    platform::Log::Error("hexgrove: the match was not started: " + message);
    if (now) {
      scenes.LoadNow(errorScene);
    } else {
      scenes.RequestLoad(errorScene);  // between frames, as a reload would
    }
  };
  try {
    // Loaded here rather than by RunDesktop, so that a throwing load can still lead to the error
    // scene. RunDesktop then finds an active scene and does not load scene 0 again.
    scenes.LoadNow(0);
    if (!creation.FirstError().empty()) showError(creation.FirstError(), true);
  } catch (const std::exception& error) {
    showError(error.what(), true);
  }
  const std::function<void(int)> callerAfterFrame = options.afterFrame;
  options.afterFrame = [&](int frame) {
    // Catches a match that fails on a later load, such as a restart. Once shownError is set the
    // test stays false, so the error scene is requested only once.
    if (shownError.empty() && !creation.FirstError().empty() && scenes.ActiveIndex() != errorScene) {
      showError(creation.FirstError(), false);
    }
    if (callerAfterFrame) callerAfterFrame(frame);
  };
  options.scenes = &scenes;
  const int code = RunDesktop(options);
  if (recorder) recorder->Finish();  // while the last match's scene is still there
  // A clean quit after an error was shown becomes exit code 1; a code that already reports a
  // failure, such as 3 for no display, is passed on as it is.
  return code == kExitOk && !shownError.empty() ? kExitFailure : code;
}

int RunShotOfMatch(const ShotCommand& command) {
  ShotOptions options;
  options.out = command.out;
  options.frames = command.frames;
  options.paused = command.paused;
  if (!ParseShotSize(command.size, options.width, options.height)) {
    std::fprintf(stderr, "hexgrove shot: --size must be WxH with each side from 1 to %d, not '%s'\n",
                 kMaxShotSide, command.size.c_str());
    return kExitBadUsage;
  }
  // Refused before any level starts, so nothing is loaded, played or reported for a bad command.
  if (const std::string problem = CheckShotOutput(command.out); !problem.empty()) {
    std::fprintf(stderr, "hexgrove shot: %s\n", problem.c_str());
    return kExitBadUsage;
  }
  try {
    HeadlessGame::Setup setup;
    setup.assetFolder = GameSetup::DefaultAssetFolder();
    setup.seed = command.seed;
    setup.overrides.level = command.level;
    // The picture shows what a player sees: bobbing pickups, beams, effects and shadows' ground.
    setup.presentation = true;
    HeadlessGame game(setup);
    // The options only point into `game`, so it has to stay alive until RunShot returns.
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
