#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "app/sim/headless_game.h"

#include "app/sim_options.h"

namespace app {

// `hexgrove sim`: plays whole matches headless with the autopilot in the player's seat and writes
// one line per match and a summary. The frame step is a fixed 1/60 s and the physics step comes
// from the loop settings file; every random draw follows the seed, so equal options give equal
// output. Preferences and analytics go to a temporary folder that is removed afterwards.
class ReplayRecorder;

class SimRunner {
 public:
  // An empty `assetFolder` looks for the game's data when the run starts (see AssetLocation).
  explicit SimRunner(SimOptions options, std::string assetFolder = "");

  // Runs the matches; returns the exit code: 0 done, 1 the game data could not be loaded or a
  // match could not run, 2 an option the data cannot take (e.g. a level beyond the list).
  int Run(std::ostream& out, std::ostream& err);

  static std::string DefaultAssetFolder();

 private:
  // A recorder of every match into --record's folder (attached by `setup`), or null.
  std::unique_ptr<ReplayRecorder> MakeRecorder(HeadlessGame::Setup& setup) const;

  SimOptions options_;
  std::string assetFolder_;
};

}  // namespace app
