/*
 * Checks how command-line words become options: which values arrive, what stays when an option is
 * left out, and which words are refused. Parse builds a new parser for a list of words, fills the
 * given options and lets CLI::ParseError pass to the test. The seed test builds its parser itself,
 * because it registers the sim, the shot and the window options side by side.
 */
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "app/play_modes.h"
#include "app/seed_option.h"
#include "app/shot/shot_command_line.h"
#include "app/sim/sim_command_line.h"

namespace app {
namespace {

// Parses `args` (after the program name) the way the executable does.
void Parse(std::vector<std::string> args, SimOptions& options) {
  CLI::App cli{"test"};
  // At most one subcommand, and none is fine too: without one the words belong to the window mode.
  cli.require_subcommand(0, 1);
  SimCommandLine::Add(cli, options);
  // The first entry stands for the program name, which the parser does not treat as an option. The
  // others point into the strings of args, so args must not change until parsing is done.
  std::vector<const char*> argv{"hexgrove"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  cli.parse(static_cast<int>(argv.size()), const_cast<char**>(argv.data()));
}

TEST(SimCommandLine, ReadsEveryOption) {
  SimOptions options;
  Parse({"sim", "--matches", "7", "--seed", "18446744073709551615", "--level", "2", "--board", "30",
         "--opponents", "0", "--json"},
        options);
  EXPECT_EQ(options.matches, 7);
  // This is 2^64 - 1, the largest value the seed can hold; going through a signed or floating type
  // would change it.
  EXPECT_EQ(options.seed, 18446744073709551615ull);
  EXPECT_EQ(options.level, 2);
  EXPECT_EQ(options.board, 30);
  EXPECT_EQ(options.opponents, 0);
  EXPECT_TRUE(options.json);
}

TEST(SimCommandLine, LeftOutOptionsKeepTheDataFilesValues) {
  SimOptions options;
  Parse({"sim"}, options);
  EXPECT_EQ(options.matches, 1);
  EXPECT_EQ(options.seed, 1u);
  // -1 marks an option as not given. Zero could not, since it is a real level index and a real
  // number of opponents.
  EXPECT_EQ(options.level, -1);
  EXPECT_EQ(options.board, -1);
  EXPECT_EQ(options.opponents, -1);
  EXPECT_FALSE(options.json);
}

TEST(SimCommandLine, RefusesBadArguments) {
  // Several rows sit just past a limit: 0 and 201 for the board, 101 opponents, and 2^64 for the
  // seed. The --json rows show that the flag takes no such values, not even ones that look like a
  // number.
  const std::vector<std::vector<std::string>> cases = {
      {"sim", "--matches", "0"},      {"sim", "--matches", "-3"},    {"sim", "--matches", "many"},
      {"sim", "--seed", "-1"},        {"sim", "--seed", "1.5"},      {"sim", "--level", "-1"},
      {"sim", "--board", "0"},        {"sim", "--board", "201"},     {"sim", "--opponents", "101"},
      {"sim", "--opponents"},         {"sim", "--speed", "2"},       {"sim", "extra"},
      {"sim", "--json=maybe"},        {"sim", "--json=3"},           {"sim", "--json=0"},
      {"sim", "--seed", "18446744073709551616"},                   {"sim", "--seed", "99999999999999999999999"},
      {"sim", "--seed", "+5"},        {"sim", "--seed", "0x10"},     {"sim", "--seed", ""},
  };
  for (const auto& args : cases) {
    // New options for each row, so nothing carries over from a parse that stopped halfway.
    SimOptions options;
    std::string joined;
    for (const std::string& arg : args) joined += arg + " ";
    EXPECT_THROW(Parse(args, options), CLI::ParseError) << joined;
  }
}

// The seed follows one rule in every mode: digits from 0 to 2^64 - 1, nothing wrapped or clamped.
TEST(SeedOption, OneRuleForSimShotAndTheWindow) {
  struct Case {
    std::string seed;
    bool accepted;
  };
  const Case cases[] = {{"0", true},  {"18446744073709551615", true}, {"18446744073709551616", false},
                        {"-1", false}, {"-3", false}, {"1e3", false}, {" 7", false}};
  for (const Case& c : cases) {
    // The same seed is given to each mode. The shot also gets an output name, so that a refusal
    // there is about the seed; the empty list is the window.
    for (const std::vector<std::string>& prefix :
         std::vector<std::vector<std::string>>{{"sim"}, {"shot", "--out", "x.png"}, {}}) {
      // A new parser and new targets for each pair of seed and mode, so an earlier value cannot
      // pass for the one being tested.
      CLI::App cli{"test"};
      cli.require_subcommand(0, 1);
      SimOptions sim;
      SimCommandLine::Add(cli, sim);
      ShotCommand shot;
      ShotCommandLine::Add(cli, shot);
      uint64_t windowSeed = 0;
      SeedOption::Add(cli, windowSeed, "window");
      std::vector<std::string> args = prefix;
      args.push_back("--seed");
      args.push_back(c.seed);
      std::vector<const char*> argv{"hexgrove"};
      for (const std::string& arg : args) argv.push_back(arg.c_str());
      const std::string mode = prefix.empty() ? "window" : prefix[0];
      SCOPED_TRACE(mode + " --seed '" + c.seed + "'");
      if (!c.accepted) {
        EXPECT_THROW(cli.parse(static_cast<int>(argv.size()), const_cast<char**>(argv.data())), CLI::ParseError);
        continue;
      }
      cli.parse(static_cast<int>(argv.size()), const_cast<char**>(argv.data()));
      // Three seeds are registered under the same option name, and only the one of the chosen mode
      // is read. A seed that went to another mode's target would show up as a wrong value.
      const uint64_t got = mode == "sim" ? sim.seed : mode == "shot" ? shot.seed : windowSeed;
      // An unsigned 64-bit conversion is needed here, as 2^64 - 1 does not fit the signed one.
      EXPECT_EQ(got, std::stoull(c.seed));
    }
  }
}

}  // namespace
}  // namespace app

namespace app {
namespace {

TEST(SimCommandLine, PicksTheAutopilotByNameAndRefusesOthers) {
  struct Case {
    std::vector<std::string> args;
    bool novice;
  };
  // Leaving the option out and naming the default must give the same result.
  const Case cases[] = {{{"sim"}, false},
                        {{"sim", "--autopilot", "novice"}, true},
                        {{"sim", "--autopilot", "default"}, false}};
  for (const Case& c : cases) {
    SimOptions options;
    Parse(c.args, options);
    EXPECT_EQ(options.novice, c.novice) << c.args.size();
  }
  // Names are matched with their case, so "Novice" is refused although "novice" is accepted.
  for (const char* bad : {"expert", "Novice", ""}) {
    SimOptions options;
    EXPECT_THROW(Parse({"sim", "--autopilot", bad}, options), CLI::ParseError) << bad;
  }
}

}  // namespace
}  // namespace app
