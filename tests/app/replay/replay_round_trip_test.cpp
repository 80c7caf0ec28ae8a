/*
 * Records simulated matches to files, reads them back and replays them, both untouched and with
 * one deliberate edit. Untouched recordings must agree with the replay in state hashes and
 * verdict. Edited ones must be reported at the exact place and part that was changed, which shows
 * that the comparison can fail at all. RecordSim supplies the files, and Verify or a ReplayPlayer
 * used directly gives the first difference to inspect.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "app/replay/replay_player.h"
#include "app/replay/replay_reader.h"
#include "support/scratch_folder.h"
#include "support/replay_recording.h"

namespace app {
namespace {

using testing_support::Matches;
using testing_support::RecordSim;

// Reads in binary mode so that the comparison sees the bytes as stored, without newline
// translation. A file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Takes the replay by value and moves it into the player, so the caller's copy stays as it was.
// Returns the first difference for closer checks, or a default one when there is none.
ReplayPlayer::Difference Verify(Replay replay, bool expectAgree) {
  ReplayPlayer player(std::move(replay), GameSetup::DefaultAssetFolder());
  player.PlayToEnd();
  EXPECT_EQ(player.FirstDifference().has_value(), !expectAgree)
      << (player.FirstDifference() ? player.FirstDifference()->Describe() : "no difference");
  // The verdicts are compared only for a replay meant to agree; an edited one may differ in just
  // that.
  if (expectAgree) {
    EXPECT_EQ(player.Result().verdict, player.Recording().end.verdict);
  }
  return player.FirstDifference().value_or(ReplayPlayer::Difference{});
}

class ReplayRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = testing_support::MakeScratchFolder("replay_round_trip"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

// Several matches in one run: each file starts where the run stood (generator, progress), so
// every one replays on its own, and the recorded verdicts are the ones the sim printed.
TEST_F(ReplayRoundTrip, EachRecordedMatchReplaysWithEqualHashesAndVerdict) {
  SimOptions options = Matches(3, 7);
  options.json = true;
  std::string output;
  const std::vector<std::string> files = RecordSim(options, folder_, &output);
  ASSERT_EQ(files.size(), 3u);
  // The sim prints one JSON line for each match, in the order of the files, so reading a line per
  // file pairs them up.
  std::istringstream lines(output);
  for (const std::string& file : files) {
    std::string line;
    std::getline(lines, line);
    const Replay replay = ReplayReader::ReadFile(file);
    EXPECT_EQ(MatchResult::VerdictName(replay.end.verdict), nlohmann::json::parse(line).at("verdict")) << file;
    // An agreeing replay proves little if it holds hardly any checks, so a minimum is asked for
    // first.
    EXPECT_GT(replay.checks.size(), 10u) << file;
    Verify(replay, true);
  }
}

TEST_F(ReplayRoundTrip, OverriddenBoardOpponentsAndLevelReplay) {
  SimOptions options = Matches(2, 11);
  options.board = 14;
  options.opponents = 3;
  options.level = 2;
  const std::vector<std::string> files = RecordSim(options, folder_);
  ASSERT_EQ(files.size(), 2u);
  for (const std::string& file : files) {
    const Replay replay = ReplayReader::ReadFile(file);
    // The header has to carry the overrides, since the player is given nothing but the replay and
    // the asset folder to rebuild the match from.
    EXPECT_EQ(replay.header.overrides.board, 14);
    EXPECT_EQ(replay.header.levelIndex, 2);
    Verify(replay, true);
  }
}

TEST_F(ReplayRoundTrip, TheSameSeedRecordsTheSameBytes) {
  // Two folders keep the runs apart, so neither can overwrite or list the other's file.
  const std::vector<std::string> first = RecordSim(Matches(1, 5), folder_ / "a");
  const std::vector<std::string> second = RecordSim(Matches(1, 5), folder_ / "b");
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(ReadAll(first[0]), ReadAll(second[0]));
}

// Splits the run holding frame `frame` (from 1) so that frame stands alone, then edits it.
Replay WithFrameChanged(Replay replay, int64_t frame, const std::function<void(Replay::Frame&)>& edit) {
  // A run of 10 frames starting at frame 1, changed at frame 4, becomes runs of 3, 1 and 6, and
  // the total stays 10. At either end of a run the empty piece is left out. A frame number outside
  // the recording leaves the runs as they were.
  std::vector<Replay::Run> runs;
  int64_t first = 1;
  for (const Replay::Run& run : replay.runs) {
    const int64_t last = first + run.count - 1;
    if (frame < first || frame > last) {
      runs.push_back(run);
    } else {
      if (frame > first) runs.push_back({run.frame, frame - first});
      Replay::Run changed{run.frame, 1};
      edit(changed.frame);
      runs.push_back(changed);
      if (last > frame) runs.push_back({run.frame, last - frame});
    }
    // Runs store no position of their own, so the first frame of the next one follows from the
    // counts so far.
    first = last + 1;
  }
  replay.runs = runs;
  return replay;
}

// One frame's input changed a little (one bit, one pixel): the replay reports the first check
// after that frame, and the check before it still agreed. A change that happens to alter nothing
// (a saturated stick, a player pressed into a wall) is tried again a little later in the match.
TEST_F(ReplayRoundTrip, OneBitOfInputChangedIsFoundAtTheFirstCheckAfterIt) {
  const std::vector<std::string> files = RecordSim(Matches(1, 3), folder_);
  ASSERT_EQ(files.size(), 1u);
  const Replay recorded = ReplayReader::ReadFile(files[0]);
  struct Case {
    const char* name;
    std::function<void(Replay::Frame&)> edit;
  };
  const Case cases[] = {
      {"pointer held", [](Replay::Frame& f) { f.input.pointerHeld = !f.input.pointerHeld; }},
      {"pointer one pixel to the right", [](Replay::Frame& f) { f.input.pointer.x += 1.0f; }},
  };
  constexpr int kTries = 8;
  constexpr int64_t kTryStride = 37;  // frames between tries
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool found = false;
    for (int attempt = 0; attempt < kTries && !found; ++attempt) {
      // Tries start halfway through the match and move on 37 frames at a time. In a match of 1000
      // frames they fall on 500, 537 and so on up to 759.
      const int64_t frame = recorded.end.frames / 2 + attempt * kTryStride;
      // These two are in different units, as the difference reports them: the later check by
      // frame, the earlier one by physics step. Zero can mean "not found yet" because frames count
      // from 1, and -1 stands for no earlier check.
      int64_t firstCheckAfter = 0, checkBefore = -1;
      for (const Replay::Check& check : recorded.checks) {
        if (check.frame < frame) checkBefore = check.step;
        // A check on the changed frame itself counts as after the change, hence the >= here and
        // the strict < above. Both lines rely on the checks being in frame order.
        if (check.frame >= frame && firstCheckAfter == 0) firstCheckAfter = check.frame;
      }
      ASSERT_GT(firstCheckAfter, 0);
      ReplayPlayer player(WithFrameChanged(recorded, frame, c.edit), GameSetup::DefaultAssetFolder());
      player.PlayToEnd();
      // The change had no effect on the state, so this try says nothing about where differences
      // are found.
      if (!player.FirstDifference()) continue;
      found = true;
      const ReplayPlayer::Difference& difference = *player.FirstDifference();
      EXPECT_EQ(difference.frame, firstCheckAfter);
      EXPECT_EQ(difference.agreedStep, checkBefore);
      // Other parts may differ as well, so only the positions bit is asked for, not an exact mask.
      EXPECT_NE(difference.parts & (1u << StateHash::kPositions), 0u) << difference.PartNames();
    }
    EXPECT_TRUE(found) << "no try changed the match";
  }
}

// A check edited in one part is reported with that part's name only.
TEST_F(ReplayRoundTrip, AnEditedCheckNamesThePartThatDiffers) {
  const std::vector<std::string> files = RecordSim(Matches(1, 3), folder_);
  ASSERT_EQ(files.size(), 1u);
  Replay replay = ReplayReader::ReadFile(files[0]);
  ASSERT_GT(replay.checks.size(), 4u);
  Replay::Check& check = replay.checks[3];
  // Flipping one bit gives a value that is certain to differ from the recorded one, whatever that
  // was.
  check.parts[StateHash::kTimer] ^= 1u;
  const int64_t step = check.step;
  const ReplayPlayer::Difference difference = Verify(replay, false);
  EXPECT_EQ(difference.step, step);
  // An exact match, so a second part in the list would fail too.
  EXPECT_EQ(difference.PartNames(), "timer");
  EXPECT_NE(difference.Describe().find("physics step " + std::to_string(step)), std::string::npos)
      << difference.Describe();
}

TEST_F(ReplayRoundTrip, AnotherVerdictAtTheEndIsReported) {
  const std::vector<std::string> files = RecordSim(Matches(1, 3), folder_);
  ASSERT_EQ(files.size(), 1u);
  Replay replay = ReplayReader::ReadFile(files[0]);
  // Picks a verdict that is sure to be another one: a win becomes a loss, and anything else
  // becomes a win.
  replay.end.verdict = replay.end.verdict == MatchResult::Verdict::Win ? MatchResult::Verdict::Lose
                                                                      : MatchResult::Verdict::Win;
  const ReplayPlayer::Difference difference = Verify(replay, false);
  EXPECT_TRUE(difference.verdict);
  // No state part differs, so the report comes from the verdict alone.
  EXPECT_EQ(difference.parts, 0u);
}

}  // namespace
}  // namespace app
