#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/desktop/desktop_app.h"

namespace platform {
class AssetSource;
}

namespace app {

class ReplayRecorder;

// The windowed game on the shipped assets, with the player's real progress; with `record`, every
// match is recorded to the data folder's "replays" folder (the newest kReplaysKept stay).
inline constexpr int kReplaysKept = 20;
int RunDesktopGame(uint64_t seed, bool record);
// The windowed game on `source`'s files with `options` (its scenes are set here). A match whose
// data fails to load or logs an error while it is built is replaced by a scene showing the
// error; the run then ends with exit code 1. `recorder`, when set, records every match.
int RunDesktopGameOn(std::shared_ptr<platform::AssetSource> source, DesktopOptions options,
                     ReplayRecorder* recorder = nullptr);

// An offscreen picture of an autopiloted match after `frames` frames.
struct ShotCommand {
  std::string out;
  int frames = 300;
  std::string size = "1080x1920";
  uint64_t seed = 1;
  int level = -1;       // level index to play; -1 = the stored progress
  bool paused = false;  // the picture shows the pause panel
};
int RunShotOfMatch(const ShotCommand& command);

}  // namespace app
