// The hexgrove executable: the desktop game, headless matches (sim) and offscreen frames (shot).
#include <cstdio>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "app/engine_demo.h"
#include "app/sim/sim_command_line.h"
#include "app/sim/sim_runner.h"
#include "app/sim_options.h"

namespace {

int RunSim(const app::SimOptions& options) {
  app::SimRunner runner(options);
  return runner.Run(std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Hexgrove: a small arena game of hexagonal land, water jets and rivals."};
  cli.require_subcommand(0, 1);

  app::SimOptions sim;
  CLI::App* simCommand = app::SimCommandLine::Add(cli, sim);

  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return cli.exit(help);
  } catch (const CLI::ParseError& error) {
    std::fprintf(stderr, "hexgrove: %s\n", error.what());
    return 2;
  }
  if (*simCommand) return RunSim(sim);
  return app::RunEngineDemo();
}
