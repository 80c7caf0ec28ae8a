#pragma once

#include <cstdint>
#include <string>

namespace app {

// Command-line choices of a headless run; -1 means "as the data files say".
struct SimOptions {
  int matches = 1;
  uint64_t seed = 1;
  int level = -1;
  int board = -1;
  int opponents = -1;
  bool json = false;
  std::string record;  // a folder for one replay file per match; empty records nothing
  bool novice = false;  // a beginner in the player's seat instead of the default autopilot
};

}  // namespace app
