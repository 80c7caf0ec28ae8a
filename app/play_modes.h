#pragma once

#include <cstdint>
#include <string>

namespace app {

// The windowed game on the shipped assets, with the player's real progress.
int RunDesktopGame(uint64_t seed);

// An offscreen picture of an autopiloted match after `frames` frames.
struct ShotCommand {
  std::string out;
  int frames = 300;
  std::string size = "1080x1920";
  uint64_t seed = 1;
};
int RunShotOfMatch(const ShotCommand& command);

}  // namespace app
