#pragma once

#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

namespace app {

struct ReplayOptions {
  std::string file;
  bool window = false;   // play it back in a window at the recorded speed
  std::string shot;      // render this PNG offscreen instead
  double at = -1.0;      // seconds into the recording for the shot; -1 = its end
  std::string size;      // picture size WxH; empty = the recorded screen
  std::string assetFolder;  // empty = the build's asset folder
};

// `hexgrove replay FILE`: checks a recorded match against this build headless (exit 0 with the
// verdict and "replay verified"; exit 1 naming the first check that differs and which parts of
// the state), or plays it in a window, or renders one moment of it to a PNG. A file that cannot
// be read exits 2 with its line and reason.
class ReplayCommand {
 public:
  static CLI::App* Add(CLI::App& cli, ReplayOptions& options);
  static int Run(const ReplayOptions& options, std::ostream& out, std::ostream& err);
};

}  // namespace app
