// The kill test's subject: the level controller advancing level after level in a save folder, as
// fast as it can. `level_up_loop play FOLDER` prints the shown level number each new level reads
// from the store (so every printed number is already on disk) until it is killed.
// `level_up_loop check FOLDER LAST` opens the folder as the game would at start and exits 0 when
// it loads, the two stored numbers are in step, and the shown level is LAST or LAST + 1 (nothing
// acknowledged was lost); it prints how the folder looked ("clean", "unfinished write discarded",
// "restored from backup") for the tally.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "framework/levels/game_levels_controller.h"
#include "platform/core/log.h"
#include "platform/loop/scene_manager.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/services/analytics_client.h"
#include "platform/services/analytics_transport.h"
#include "platform/services/preferences_store.h"

namespace {

using framework::GameLevelsController;

constexpr int kLevels = 3;

// Analytics go nowhere: only the preferences are under test.
class NoTransport : public platform::AnalyticsTransport {
 public:
  void Send(const platform::AnalyticsEvent&) override {}
};

int Play(const std::string& folder) {
  platform::Log::SetQuiet(true);
  platform::PreferencesStore store(folder);
  platform::AnalyticsClient analytics(std::make_unique<NoTransport>());
  GameLevelsController::SetServices(&store, &analytics);
  platform::SceneManager scenes;
  scenes.AddScene("levels", [](platform::Scene& scene) {
    auto& controller = scene.CreateObject("levels").AddComponent<GameLevelsController>();
    controller.gameLevels.resize(kLevels);  // unset entries: nothing to spawn, as in the tests
  });
  scenes.LoadNow(0);
  for (;;) {
    GameLevelsController& controller = *GameLevelsController::Instance();
    std::printf("%d\n", controller.shownLevel);
    std::fflush(stdout);
    controller.CompleteGameLevel();  // one save, then a reload that reads it back
    scenes.PerformPendingLoad();
  }
}

int Check(const std::string& folder, int last) {
  platform::LogCapture log;
  const platform::PreferencesStore store(folder);
  const int index = store.GetInt(GameLevelsController::kLevelIndexKey, -1);
  const int shown = store.GetInt(GameLevelsController::kShownLevelKey, -1);
  for (const std::string& error : log.Errors()) std::printf("error logged: %s\n", error.c_str());
  const bool started = last > 0;
  const bool inStep = started ? index == (shown - 1) % kLevels : true;
  const bool kept = !started || shown == last || shown == last + 1;
  std::string state = "clean";
  for (const std::string& info : log.Infos()) {
    if (info.find("discard") != std::string::npos) state = "unfinished write discarded";
    if (info.find("restored") != std::string::npos) state = "restored from backup";
  }
  std::printf("%s: index %d, shown %d, last acknowledged %d\n", state.c_str(), index, shown, last);
  return log.Errors().empty() && inStep && kept ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 2 ? argv[1] : "";
  if (mode == "play") return Play(argv[2]);
  if (mode == "check" && argc > 3) return Check(argv[2], std::atoi(argv[3]));
  std::fprintf(stderr, "usage: level_up_loop play FOLDER | check FOLDER LAST\n");
  return 2;
}
