// The hexgrove executable: the desktop game, headless matches (sim) and offscreen frames (shot).
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "app/engine_demo.h"
#include "app/sim_options.h"

namespace {

int RunSim(const app::SimOptions& options) {
  std::printf("hexgrove sim: headless matches need the match scene (seed %llu, %d matches asked);\n",
              static_cast<unsigned long long>(options.seed), options.matches);
  return app::RunEngineDemo();
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Hexgrove: a small arena game of hexagonal land, water jets and rivals."};
  cli.require_subcommand(0, 1);

  app::SimOptions sim;
  CLI::App* simCommand = cli.add_subcommand("sim", "Play whole matches headless with an autopilot");
  simCommand->add_option("--matches", sim.matches, "Number of matches to play")
      ->check(CLI::Range(1, 1000000));
  simCommand->add_option("--seed", sim.seed, "Seed of the random generator");
  simCommand->add_option("--level", sim.level, "Level index to play (default: stored progress)")
      ->check(CLI::Range(0, 10000));
  simCommand->add_option("--board", sim.board, "Board size N for an N x N board")
      ->check(CLI::Range(1, 200));
  simCommand->add_option("--opponents", sim.opponents, "Number of opponents")
      ->check(CLI::Range(0, 100));
  simCommand->add_flag("--json", sim.json, "Print one JSON object per match");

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
