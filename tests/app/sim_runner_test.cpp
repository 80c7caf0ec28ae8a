/*
 * Runs whole simulated matches through SimRunner and checks what a caller of the command gets
 * back: the exit code, the line for each match, the closing summary and the error text. Each test
 * fills SimOptions, and Sim() runs them with both streams captured and the output split into
 * lines, the last of which is the summary. JSON output is parsed for checks on values, while text
 * output is checked by its fixed phrases. Because a seed fixes the outcome, several tests simply
 * compare the output of separate runs. Two tests also work outside the process's memory, one
 * through an environment variable and one through an altered copy of the assets.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/sim_runner.h"
#include "support/scratch_folder.h"

namespace app {
namespace {

// A completed run of n matches gives n + 1 lines, since the summary comes after the matches. The
// code starts at -1 so that an unfinished run cannot pass for a success.
struct SimRun {
  int code = -1;
  std::string out;
  std::string err;
  std::vector<std::string> lines;
};

// Output and errors go to separate streams, so a test can require one to be empty while it reads
// the other. getline drops the line ends, and a final newline adds no empty entry.
SimRun Sim(SimOptions options, const std::string& assets = SimRunner::DefaultAssetFolder()) {
  SimRun run;
  std::ostringstream out;
  std::ostringstream err;
  run.code = SimRunner(options, assets).Run(out, err);
  run.out = out.str();
  run.err = err.str();
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
  return run;
}

// Only these three are set; board, opponents and level keep the defaults of SimOptions unless the
// test sets them afterwards.
SimOptions Options(int matches, uint64_t seed, bool json = true) {
  SimOptions options;
  options.matches = matches;
  options.seed = seed;
  options.json = json;
  return options;
}

TEST(SimRunner, EachMatchEndsInOneVerdictWithConsistentLand) {
  const SimRun run = Sim(Options(3, 5));
  ASSERT_EQ(run.code, 0) << run.err;
  // Three match lines and the summary.
  ASSERT_EQ(run.lines.size(), 4u) << run.out;
  int wins = 0, losses = 0, tryAgains = 0;
  for (int m = 0; m < 3; ++m) {
    const nlohmann::json line = nlohmann::json::parse(run.lines[static_cast<size_t>(m)]);
    EXPECT_EQ(line["match"], m + 1);
    const std::string verdict = line["verdict"];
    // The comparison yields 0 or 1, so each match raises exactly one of the three tallies, which
    // are later held against the summary.
    wins += verdict == "win";
    losses += verdict == "lose";
    tryAgains += verdict == "try again";
    EXPECT_TRUE(verdict == "win" || verdict == "lose" || verdict == "try again") << verdict;
    EXPECT_EQ(line["tiles"], 144);
    ASSERT_EQ(line["land"].size(), 6u);
    // The living share the board; a dead rival's count stays frozen at its death, so only the
    // living are bounded by the tile count.
    int livingLand = 0;
    // Counts the standings flagged as the player; there must be exactly one among the six.
    int players = 0;
    for (const auto& standing : line["land"]) {
      if (!standing["dead"].get<bool>()) livingLand += standing["tiles"].get<int>();
      players += standing["player"].get<bool>();
      // The share is a percentage of the whole board. The tolerance leaves room for rounding to
      // two decimals: 50 of 144 tiles is 34.7222, which may be written as 34.72.
      EXPECT_NEAR(standing["share"].get<double>(), standing["tiles"].get<int>() * 100.0 / 144.0, 0.006);
    }
    EXPECT_EQ(players, 1);
    EXPECT_LE(livingLand, 144);
    EXPECT_GT(livingLand, 0);
    const float time = line["time"];
    EXPECT_GE(time, 0.0f);
    EXPECT_LE(time, 120.0f);
    // A try-again is the verdict of a match that ran its full 120 seconds; the other two may come
    // sooner.
    if (verdict == "try again") {
      EXPECT_FLOAT_EQ(time, 120.0f);
    }
    if (verdict == "win") {
      EXPECT_EQ(line["winner"], line["land"][0]["name"]);
    }
  }
  // The summary is a JSON object of its own on the last line, with its values under one "summary"
  // key.
  const nlohmann::json summary = nlohmann::json::parse(run.lines.back())["summary"];
  EXPECT_EQ(summary["matches"], 3);
  EXPECT_EQ(summary["win"], wins);
  EXPECT_EQ(summary["lose"], losses);
  EXPECT_EQ(summary["tryAgain"], tryAgains);
  EXPECT_EQ(summary["unfinished"], 0);
  EXPECT_EQ(summary["errors"], 0) << run.err;
}

TEST(SimRunner, TheSameSeedRepeatsByteForByteAndAnotherSeedDiffers) {
  // Both output formats are covered, since each writes its lines in its own way and either could
  // let in something that varies between runs.
  for (bool json : {false, true}) {
    const SimRun first = Sim(Options(2, 42, json));
    const SimRun second = Sim(Options(2, 42, json));
    const SimRun other = Sim(Options(2, 43, json));
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
    EXPECT_NE(first.out, other.out);
  }
}

TEST(SimRunner, ProgressAdvancesWithinARunButNeverOutlivesIt) {
  // The end panel's buttons move on (a win) or replay (a loss); the store is the run's own, so a
  // second run starts again at the first level.
  const SimRun first = Sim(Options(4, 11));
  const SimRun second = Sim(Options(1, 11));
  ASSERT_EQ(first.code, 0) << first.err;
  ASSERT_EQ(second.code, 0) << second.err;
  // Shown level numbers count from 1 and indices from 0, wrapping after five levels: level 4 has
  // index 3, and level 6 would have index 0 again.
  int expectedLevel = 1;
  for (size_t m = 0; m < 4; ++m) {
    const nlohmann::json line = nlohmann::json::parse(first.lines[m]);
    EXPECT_EQ(line["level"], expectedLevel) << "match " << m + 1;
    EXPECT_EQ(line["levelIndex"], (expectedLevel - 1) % 5);
    // Raised only after the checks, because a win changes the level of the next match, not of the
    // one just read. After any other verdict the same level is expected again.
    if (line["verdict"] == "win") ++expectedLevel;
  }
  EXPECT_EQ(nlohmann::json::parse(second.lines[0])["level"], 1);
  // The first match must also come out the same whether one match or four were asked for.
  EXPECT_EQ(first.lines[0], second.lines[0]);
}

TEST(SimRunner, NeverTouchesThePlayersDataFolder) {
  // Were the level services left at their defaults, progress and analytics would land here.
  std::string folder = ::testing::TempDir() + "/hexgrove-sim-data-XXXXXX";
  // mkdtemp replaces the X's in place, so it needs the string's own writable buffer; afterwards
  // the string holds the real folder name.
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  const char* previous = std::getenv("HEXGROVE_DATA_DIR");
  // The text is copied before setenv, which may invalidate what getenv returned. From then on the
  // pointer serves only to tell a variable that was set, even to nothing, from one that was not.
  const std::string saved = previous ? previous : "";
  setenv("HEXGROVE_DATA_DIR", folder.c_str(), 1);
  const SimRun run = Sim(Options(2, 8));
  // The environment belongs to the whole test process, so it is put back before the results are
  // checked.
  if (previous) {
    setenv("HEXGROVE_DATA_DIR", saved.c_str(), 1);
  } else {
    unsetenv("HEXGROVE_DATA_DIR");
  }
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  std::filesystem::remove_all(folder);
}

// A board of 7 has 7 x 7 = 49 tiles, two opponents and the player make three standings, and the
// level option is the zero-based index.
TEST(SimRunner, BoardOpponentsAndLevelShapeTheMatch) {
  SimOptions options = Options(1, 3);
  options.board = 7;
  options.opponents = 2;
  options.level = 3;
  const SimRun run = Sim(options);
  ASSERT_EQ(run.code, 0) << run.err;
  const nlohmann::json line = nlohmann::json::parse(run.lines[0]);
  EXPECT_EQ(line["tiles"], 49);
  EXPECT_EQ(line["land"].size(), 3u);
  EXPECT_EQ(line["levelIndex"], 3);
}

TEST(SimRunner, TextLinesNameVerdictWinnerTimeAndEveryShare) {
  const SimRun run = Sim(Options(1, 5, false));
  ASSERT_EQ(run.code, 0) << run.err;
  ASSERT_EQ(run.lines.size(), 2u);
  const std::string& line = run.lines[0];
  EXPECT_EQ(line.rfind("match 1  level 1  ", 0), 0u) << line;
  EXPECT_NE(line.find("  winner "), std::string::npos) << line;
  EXPECT_NE(line.find("  time "), std::string::npos) << line;
  EXPECT_NE(line.find("Player (you) "), std::string::npos) << line;
  // One percent sign for each of the six standings, so a share left out or an extra percentage
  // would show.
  EXPECT_EQ(std::count(line.begin(), line.end(), '%'), 6) << line;
  // A single match is written in the singular, "1 match".
  EXPECT_EQ(run.lines[1].rfind("summary: 1 match, ", 0), 0u) << run.lines[1];
}

// Who a lost match names as winner: on a lose the rival that drowned the player (who is alive:
// it was flying), on a try-again the land leader among the living rivals, never a dead one.
TEST(SimRunner, ALostMatchNamesALivingRivalAsWinner) {
  // Forty matches make it likely that the seed yields losses to look at; the final check on the
  // count makes sure that it did.
  const SimRun run = Sim(Options(40, 2));
  ASSERT_EQ(run.code, 0) << run.err;
  int lost = 0;
  // Stops one short of the end, since the last line is the summary and has no verdict.
  for (size_t m = 0; m + 1 < run.lines.size(); ++m) {
    const nlohmann::json line = nlohmann::json::parse(run.lines[m]);
    const std::string verdict = line["verdict"];
    if (verdict == "win") {
      EXPECT_EQ(line["winner"], "Player");
      continue;
    }
    ++lost;
    double best = -1.0;
    bool winnerAlive = false;
    double winnerShare = -1.0;
    for (const auto& standing : line["land"]) {
      // The player and dead rivals are left out of both the search for the winner and the best
      // share, so a winner found here is a living rival.
      if (standing["player"] || standing["dead"]) continue;
      best = std::max(best, standing["share"].get<double>());
      if (standing["name"] == line["winner"]) {
        winnerAlive = true;
        // Should two living rivals carry the winner's name, the larger share counts.
        winnerShare = std::max(winnerShare, standing["share"].get<double>());
      }
    }
    EXPECT_TRUE(winnerAlive) << run.lines[m];
    // Only a try-again is decided by land. The rival that drowned the player may hold less than
    // another one.
    if (verdict == "try again") {
      // Both numbers were read from the same JSON line, so they can be compared exactly.
      EXPECT_EQ(winnerShare, best) << run.lines[m];
    }
  }
  EXPECT_GT(lost, 0);
}

// A forced level is shown with its own number, in text and JSON, match after match.
TEST(SimRunner, AForcedLevelIsShownWithItsOwnNumber) {
  for (const bool json : {false, true}) {
    SimOptions options = Options(2, 1, json);
    // Index 4 is shown as level 5, and a win in the first match must not move the second one on.
    options.level = 4;
    const SimRun run = Sim(options);
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 3u);
    for (size_t m = 0; m < 2; ++m) {
      if (json) {
        const nlohmann::json line = nlohmann::json::parse(run.lines[m]);
        EXPECT_EQ(line["level"], 5);
        EXPECT_EQ(line["levelIndex"], 4);
      } else {
        EXPECT_EQ(run.lines[m].rfind("match " + std::to_string(m + 1) + "  level 5  ", 0), 0u) << run.lines[m];
      }
    }
  }
}

// The error lines account for every error the summary counts: a message that came more than
// once says how often, and errors beyond the kept messages are counted on a line of their own.
// Without a gallon template every dry spell fails with the same error.
TEST(SimRunner, ErrorLinesAccountForTheSummarysCount) {
  // The assets are changed below, so this works on a copy and leaves the real ones as they are.
  const std::filesystem::path folder = testing_support::MakeScratchFolder("sim_errors");
  std::filesystem::copy(SimRunner::DefaultAssetFolder(), folder,
                        std::filesystem::copy_options::recursive);
  // A std::function, because the lambda calls itself by name to walk down through nested objects
  // and lists.
  const std::function<void(nlohmann::json&)> dropGallons = [&](nlohmann::json& node) {
    if (node.is_object()) {
      // The key is kept and only its value becomes null, so the object does not change size while
      // its items are being visited.
      if (node.contains("gallonTemplate")) node["gallonTemplate"] = nullptr;
      for (auto& item : node.items()) dropGallons(item.value());
    } else if (node.is_array()) {
      for (auto& item : node) dropGallons(item);
    }
  };
  // The player's jet is in the scene, the opponents' in their template.
  for (const char* file : {"scenes/match.json", "templates/opponent.json"}) {
    const std::filesystem::path path = folder / file;
    nlohmann::json data = nlohmann::json::parse(std::ifstream(path));
    dropGallons(data);
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the run reads it.
    std::ofstream(path) << data.dump();
  }

  const SimRun run = Sim(Options(2, 1, false), folder.string());
  // Removed before the first assertion, since a failing ASSERT leaves the test at once and the
  // copy would stay behind.
  std::filesystem::remove_all(folder);
  // Errors logged during play are reported but do not by themselves change the exit code.
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string& summary = run.lines.back();
  const size_t at = summary.find("s on average; ");
  ASSERT_NE(at, std::string::npos) << summary;
  // 14 is the length of "s on average; ", so the text starts at the error count, and stoi stops at
  // the first character after the digits.
  const int counted = std::stoi(summary.substr(at + 14));
  ASSERT_GT(counted, 1) << summary;

  int accounted = 0;
  bool repeated = false;
  std::istringstream lines(run.err);
  for (std::string line; std::getline(lines, line);) {
    const size_t times = line.find(" times)");
    if (line.rfind("hexgrove sim: logged error: ", 0) == 0) {
      // Takes the last " (" on the line, so brackets inside the message itself do not mislead it.
      // For a line ending in " (3 times)", open + 2 points at the 3; a line without " times)"
      // stands for one error.
      const size_t open = line.rfind(" (");
      const int count = times != std::string::npos ? std::stoi(line.substr(open + 2)) : 1;
      repeated = repeated || count > 1;
      accounted += count;
    } else if (line.rfind("hexgrove sim: and ", 0) == 0) {
      // 18 is the length of "hexgrove sim: and ", after which comes the number of errors that got
      // no line of their own.
      accounted += std::stoi(line.substr(18));
    }
  }
  EXPECT_TRUE(repeated) << run.err;
  EXPECT_EQ(accounted, counted) << run.err;
}

// Exit code 2 marks options that do not fit the data, apart from the 1 given when the data cannot
// be loaded. The output stays empty, so a caller never reads part of a result.
TEST(SimRunner, OptionsTheDataCannotTakeAreUsageErrors) {
  SimOptions options = Options(1, 1);
  options.level = 5;  // the list has five levels, 0 to 4
  const SimRun run = Sim(options);
  EXPECT_EQ(run.code, 2);
  EXPECT_TRUE(run.out.empty());
  EXPECT_EQ(run.err, "hexgrove sim: --level 5: the level list has 5 levels (indices 0 to 4)\n");
}

TEST(SimRunner, MissingGameDataFailsWithOneLine) {
  const SimRun run = Sim(Options(1, 1), ::testing::TempDir() + "/no-such-assets");
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(run.out.empty());
  // Exactly one line end means one message, and that message must name the file that could not be
  // read.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_NE(run.err.find("scenes/list.json"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace app
