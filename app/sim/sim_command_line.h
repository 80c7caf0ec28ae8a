#pragma once

#include "app/sim_options.h"

namespace CLI {
class App;
}

namespace app {

// The `sim` subcommand's options on the command line; shared by the executable and its tests.
class SimCommandLine {
 public:
  // Adds `sim` with --matches, --seed, --level, --board, --opponents and --json to `cli`, writing
  // into `options` (which must outlive the parse); returns the subcommand.
  static CLI::App* Add(CLI::App& cli, SimOptions& options);
};

}  // namespace app
