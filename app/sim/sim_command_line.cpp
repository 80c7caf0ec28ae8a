/*
 * Builds the `sim` subcommand and ties its options to the caller's SimOptions, so the parse itself
 * fills that struct. The range and membership checks make CLI11 refuse a bad value during the
 * parse, and an option left out keeps the default already in its field, such as -1 for the level.
 */
#include "app/sim/sim_command_line.h"

#include <CLI/CLI.hpp>

#include "app/seed_option.h"
#include "game/match/grid_generator.h"

namespace app {

CLI::App* SimCommandLine::Add(CLI::App& cli, SimOptions& options) {
  CLI::App* sim = cli.add_subcommand("sim", "Play whole matches headless with an autopilot");
  sim->add_option("--matches", options.matches, "Number of matches to play")->check(CLI::Range(1, 1000000));
  SeedOption::Add(*sim, options.seed, "Seed of the random generator");
  sim->add_option("--level", options.level, "Level index to play (default: stored progress)")
      ->check(CLI::Range(0, 10000));
  sim->add_option("--board", options.board, "Board size N for an N x N board")->check(CLI::Range(1, game::GridGenerator::kMaxSide));
  sim->add_option("--opponents", options.opponents, "Number of opponents")->check(CLI::Range(0, 100));
  // A plain switch: "--json=3" or "--json=false" would read as something it is not.
  sim->add_flag("--json", options.json, "Print one JSON object per match")->disable_flag_override();
  sim->add_option("--record", options.record, "Write a replay of each match into this folder");
  // Stores a flag instead of the word: "novice" sets it, "default" clears it. The lambda holds
  // `options` by reference until the parse runs.
  sim->add_option_function<std::string>(
         "--autopilot", [&options](const std::string& who) { options.novice = who == "novice"; },
         "Who plays: default (the bot) or novice (human reaction time and aim)")
      ->check(CLI::IsMember({"default", "novice"}));
  return sim;
}

}  // namespace app
