#pragma once

#include <string>
#include <string_view>

#include "app/replay/replay.h"

namespace app {

// Reads a replay file and checks it whole before anything is played: the format and its
// version, every field's type and range, the frame count each check and the end line claim,
// and the limits of Replay (file size, line length, frames, seconds). Anything wrong is a
// ReplayError naming the line.
class ReplayReader {
 public:
  // Reads the file at `path`.
  static Replay ReadFile(const std::string& path);
  // Reads the text of a file; `name` is used in messages.
  static Replay ReadText(std::string_view text, const std::string& name);
};

}  // namespace app
