// The hexgrove executable: the desktop game, headless matches (sim), offscreen frames (shot) and
// recorded matches (replay).
#include <cstdio>
#include <ctime>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "app/play_modes.h"
#include "app/replay/replay_command.h"
#include "app/seed_option.h"
#include "app/shot/shot_command_line.h"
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
  // None or one: without a subcommand the windowed game starts, and two at once are a usage error.
  cli.require_subcommand(0, 1);

  // The parser writes into these variables during parse(), so they must live in main, beyond the
  // calls that add the options.
  app::SimOptions sim;
  CLI::App* simCommand = app::SimCommandLine::Add(cli, sim);

  app::ShotCommand shot;
  CLI::App* shotCommand = app::ShotCommandLine::Add(cli, shot);

  app::ReplayOptions replay;
  CLI::App* replayCommand = app::ReplayCommand::Add(cli, replay);

  uint64_t seed = 0;
  CLI::Option* seedOption =
      app::SeedOption::Add(cli, seed, "Seed of the random generator for the windowed game (default: clock)");
  bool noRecord = false;
  cli.add_flag("--no-record", noRecord, "Do not record the matches (the last 20 are kept in the data folder)");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return cli.exit(help);
  } catch (const CLI::ParseError& error) {
    std::fprintf(stderr, "hexgrove: %s\n", error.what());
    return 2;
  }
  if (*simCommand) return RunSim(sim);
  if (*shotCommand) return app::RunShotOfMatch(shot);
  if (*replayCommand) return app::ReplayCommand::Run(replay, std::cout, std::cerr);
  // Counting the option's uses, rather than testing for zero, lets a seed of 0 given by hand
  // stand. The clock has whole seconds, so two starts within one second share a seed.
  if (seedOption->count() == 0) seed = static_cast<uint64_t>(std::time(nullptr));
  return app::RunDesktopGame(seed, !noRecord);
}
