#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autopilot/autopilot.h"
#include "app/match_creation_check.h"
#include "app/sim/match_overrides.h"
#include "app/sim/match_result.h"
#include "app/sim/temp_folder.h"
#include "platform/input/scripted_input.h"
#include "platform/loop/frame_loop.h"
#include "platform/loop/scene_manager.h"
#include "platform/services/analytics_client.h"
#include "platform/services/preferences_store.h"

namespace platform {
class AssetSource;
}
namespace game {
class CharacterActions;
class LevelManager;
}

namespace app {

// The game without a window: the scene list from the asset folder (match overrides applied),
// the frame loop at a fixed 1/60 s frame step, the autopilot on scripted input, and preferences
// and analytics in a temporary folder. While it lives it owns the current engine context's input
// back end, screen size and level services; it hands them back when it goes. Used by
// `hexgrove sim`, the tests and the benchmarks.
class HeadlessGame {
 public:
  static constexpr float kFrameStep = 1.0f / 60.0f;
  // A match that has not ended this long after its time ran out is cut off as unfinished.
  static constexpr float kOvertimeSeconds = 60.0f;
  static constexpr int kScreenWidth = 1080;
  static constexpr int kScreenHeight = 1920;

  struct Setup {
    std::string assetFolder;
    MatchOverrides overrides;
    uint64_t seed = 1;
    // Reads the files instead of the asset folder when set (tests hand in edited scenes).
    std::shared_ptr<platform::AssetSource> source;
    // The loop's settings instead of the loop settings file's (a replay runs as recorded).
    std::optional<platform::FrameLoopSettings> loop;
    // Called once everything is built, just before the match scene first loads (replays restore
    // the recorded start, recorders attach).
    std::function<void(HeadlessGame&)> beforeLoad;
    // Also does the work that only feeds the picture (effects); off, as nothing draws these
    // scenes and the results are the same without it.
    bool presentation = false;
  };

  // Builds everything and loads the match scene. Throws OverrideError for overrides the scene
  // cannot take, platform::AssetError for bad files, game::SceneContractError for a scene that
  // breaks the contract and ContentError when a creation step logged an error.
  explicit HeadlessGame(const Setup& setup);
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  // One frame; throws ContentError when the frame finished building a match whose data logged an
  // error (see MatchCreationCheck).
  void RunFrame();
  void RunFrames(int count) {
    for (int i = 0; i < count; ++i) RunFrame();
  }
  // Plays frames until the current match ends, or far past its time (then unfinished).
  MatchResult PlayMatch(int match);
  // After a match: frames until the end panel's button reloads the scene, else a direct reload.
  void AwaitNextMatch();
  // How the running match stands now (its verdict once it has ended).
  static MatchResult ReadResult(int match);
  static bool MatchOver();
  // Who a result names as winner: the player on a win; the rival that drowned the player on a
  // lose; else the land leader among the living rivals.
  static std::string WinnerOf(const game::LevelManager& level, MatchResult::Verdict verdict);
  // Throws ContentError when building the current match logged an error.
  void CheckCreation() const { creation_.ThrowIfFailed(); }
  // Logs an error for every living character whose root stands outside the board's walls, once
  // per character and match; returns how many are outside now.
  int CheckWalls();
  // Logs an error for every character whose land count differs from the tiles it owns; returns
  // how many do.
  int CheckLand();

  platform::SceneManager& Scenes() { return *scenes_; }
  platform::FrameLoop& Loop() { return *loop_; }
  Autopilot& Pilot() { return pilot_; }
  platform::ScriptedInput& Input() { return input_; }
  platform::PreferencesStore& Preferences() { return preferences_; }
  const std::string& DataFolder() const { return temp_.Path(); }

 private:
  MatchCreationCheck creation_;  // first: it must see the whole life of the scene
  TempFolder temp_;
  platform::PreferencesStore preferences_;
  platform::AnalyticsClient analytics_;
  platform::ScriptedInput input_;
  Autopilot pilot_;
  std::unique_ptr<platform::SceneManager> scenes_;
  std::unique_ptr<platform::FrameLoop> loop_;
  std::vector<const game::CharacterActions*> reportedOutside_;  // this match's escapees
};

}  // namespace app
