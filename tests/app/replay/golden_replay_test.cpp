// The golden replays under tests/replays/ must play the same in this build: a change of rules or
// tuning that changes them on purpose re-records them with scripts/rerecord-replays.sh.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "app/replay/replay_folder.h"
#include "app/replay/replay_player.h"
#include "app/replay/replay_reader.h"

namespace app {
namespace {

constexpr const char* kRerecord = "scripts/rerecord-replays.sh";

// The root comes from a macro set at build time, so the tests find the recordings whatever the
// working directory is.
std::string GoldenFolder() { return std::string(HEXGROVE_SOURCE_DIR) + "/tests/replays"; }

// Keeps only the stem, so "time-out.jsonl" becomes "time-out"; the test below puts the folder and
// extension back.
std::vector<std::string> GoldenFiles() {
  std::vector<std::string> names;
  for (const std::string& path : ReplayFolder::List(GoldenFolder())) {
    names.push_back(std::filesystem::path(path).stem().string());
  }
  return names;
}

class GoldenReplay : public ::testing::TestWithParam<std::string> {};

// The player notes the first point where the state departs from the recording. Only when there is
// none is the verdict compared, and by name, so that a failure prints words instead of numbers.
TEST_P(GoldenReplay, PlaysAsRecorded) {
  const std::string path = GoldenFolder() + "/" + GetParam() + ".jsonl";
  const Replay replay = ReplayReader::ReadFile(path);
  ReplayPlayer player(replay, GameSetup::DefaultAssetFolder());
  player.PlayToEnd();
  if (const auto& difference = player.FirstDifference()) {
    ADD_FAILURE() << path << ": " << difference->Describe()
                  << "\nIf the rules or tuning changed on purpose, re-record the golden replays with " << kRerecord
                  << " and commit them with the change.";
  } else {
    EXPECT_STREQ(MatchResult::VerdictName(player.Result().verdict), MatchResult::VerdictName(replay.end.verdict));
  }
}

// The folder is listed when gtest registers its tests, before any of them runs, so each recording
// becomes a test of its own without being named here.
INSTANTIATE_TEST_SUITE_P(Files, GoldenReplay, ::testing::ValuesIn(GoldenFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           // Test names may hold only letters, digits and underscores, so
                           // "time-out" turns into "time_out". Two files that differ only in that
                           // character would clash.
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// The set covers the kinds of match the recorder and the player must handle.
TEST(GoldenReplays, CoverEveryKindOfMatch) {
  // The lambdas capture nothing, which is what lets them convert to a plain function pointer.
  struct Kind {
    const char* name;
    bool (*holds)(const Replay&);
    const char* what;
  };
  const Kind kinds[] = {
      {"win", [](const Replay& r) { return r.end.verdict == MatchResult::Verdict::Win && r.end.timeLeft > 0.0f; },
       "a win before the time ran out"},
      {"drowning", [](const Replay& r) { return r.end.verdict == MatchResult::Verdict::Lose; }, "the player drowned"},
      {"time-out", [](const Replay& r) { return r.end.verdict == MatchResult::Verdict::TryAgain; }, "a time-out"},
      {"larger-board", [](const Replay& r) { return r.header.overrides.board > 12; }, "a board larger than 12"},
      {"gallons", [](const Replay& r) { return r.end.playerRefills > 0; }, "the player picked up a gallon"},
  };
  for (const Kind& kind : kinds) {
    const std::string path = GoldenFolder() + "/" + kind.name + ".jsonl";
    // Checked before reading, so a missing file is reported with the script that makes it. It also
    // ends the test, while a recording of the wrong kind lets the remaining kinds be checked.
    ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing; " << kRerecord << " records it";
    EXPECT_TRUE(kind.holds(ReplayReader::ReadFile(path))) << path << " is not " << kind.what << "; re-record with "
                                                          << kRerecord;
  }
}

}  // namespace
}  // namespace app
