#pragma once

namespace CLI {
class App;
}

namespace app {

struct ShotCommand;

// The `shot` subcommand's options: --out FILE.png (required), --frames, --size WxH, --seed, --level.
class ShotCommandLine {
 public:
  static CLI::App* Add(CLI::App& cli, ShotCommand& command);
};

}  // namespace app
