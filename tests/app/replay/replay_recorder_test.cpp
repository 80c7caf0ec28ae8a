/*
 * Plays matches with a recorder attached, then reads the written files back and replays them to
 * see that the replayed state and verdict match the recording. Most tests go the same way: options
 * point the recorder into a scratch folder, a headless game attaches it before loading, Finish
 * closes the recording, and the paths from Written go to Verify. The recorder is held by reference
 * inside the game's setup, so it has to outlive the game. The last test takes the same path
 * through the windowed game instead.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/desktop/desktop_app.h"
#include "app/desktop/exit_codes.h"
#include "app/game_setup.h"
#include "app/play_modes.h"
#include "app/replay/replay_folder.h"
#include "app/replay/replay_player.h"
#include "app/replay/replay_reader.h"
#include "app/replay/replay_recorder.h"
#include "app/sim/headless_game.h"
#include "platform/assets/folder_asset_source.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "support/replay_recording.h"
#include "support/scratch_folder.h"

namespace app {
namespace {

class ReplayRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = testing_support::MakeScratchFolder("replay_recorder"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // File names are built from 100 plus the match number, so match 1 becomes m101.jsonl. With three
  // digits throughout, sorting by name gives the order of play, which the test of old recordings
  // relies on.
  ReplayRecorder::Options Options(int keep = 0) const {
    ReplayRecorder::Options options;
    options.folder = (folder_ / "replays").string();
    options.source = "test";
    options.keep = keep;
    options.fileName = [](int match) {
      char name[32];
      std::snprintf(name, sizeof name, "m%d.jsonl", 100 + match);
      return std::string(name);
    };
    return options;
  }
  // A headless game whose matches `recorder` records.
  static HeadlessGame::Setup Recorded(ReplayRecorder& recorder) {
    HeadlessGame::Setup setup;
    setup.assetFolder = GameSetup::DefaultAssetFolder();
    setup.seed = 4;
    // The lambda keeps a reference to the recorder, not a copy. Declare the recorder before the
    // game in a test, so that the game is destroyed first.
    setup.beforeLoad = [&recorder](HeadlessGame& game) { recorder.Attach(game.Scenes(), game.Loop()); };
    return setup;
  }
  // Checks a recording from both ends: the verdict stored in the file, and the verdict and state
  // reached by playing it again. Call it after Finish, once the file has its end record.
  static void Verify(const std::string& path, MatchResult::Verdict verdict) {
    const Replay replay = ReplayReader::ReadFile(path);
    EXPECT_EQ(replay.end.verdict, verdict) << path;
    ReplayPlayer player(replay, GameSetup::DefaultAssetFolder());
    player.PlayToEnd();
    // The streamed message is evaluated only when the expectation fails, so the empty optional of
    // an agreeing replay is not dereferenced.
    EXPECT_FALSE(player.FirstDifference()) << path << ": " << player.FirstDifference()->Describe();
    EXPECT_EQ(player.Result().verdict, verdict) << path;
  }

  std::filesystem::path folder_;
};

TEST_F(ReplayRecorderTest, KeepsOnlyTheNewestRecordingsAndNothingElseIsTouched) {
  // The folder has to exist before notes.txt is written, as an ofstream creates files but no
  // folders.
  ReplayFolder::Create((folder_ / "replays").string());
  std::ofstream((folder_ / "replays" / "notes.txt").string()) << "kept";
  ReplayRecorder recorder(Options(3));
  {
    HeadlessGame game(Recorded(recorder));
    for (int match = 1; match <= 5; ++match) {
      game.PlayMatch(match);
      // There is no wait after the fifth match, so the run ends with five matches and five
      // recordings.
      if (match < 5) game.AwaitNextMatch();
    }
    recorder.Finish();
  }
  std::vector<std::string> names;
  for (const std::string& path : ReplayFolder::List((folder_ / "replays").string())) {
    names.push_back(std::filesystem::path(path).filename().string());
  }
  // Five matches give m101 to m105; with keep at 3 the two oldest are gone.
  EXPECT_EQ(names, (std::vector<std::string>{"m103.jsonl", "m104.jsonl", "m105.jsonl"}));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "replays" / "notes.txt"));
  // Written still lists all five, so a path from it may name a recording that has since been
  // removed.
  EXPECT_EQ(recorder.Written().size(), 5u);
}

// Leaving a match before it is decided (quitting the window) still gives a file that replays.
TEST_F(ReplayRecorderTest, AnUndecidedMatchIsRecordedAsUnfinishedAndReplays) {
  ReplayRecorder recorder(Options());
  {
    HeadlessGame game(Recorded(recorder));
    game.RunFrames(400);
    // The rest of the test needs a match that is still open. If a rule or seed change decides it
    // within 400 frames, this stops the test here instead of failing on the verdict below.
    ASSERT_FALSE(HeadlessGame::MatchOver());
    recorder.Finish();
    game.RunFrames(10);  // frames after Finish are not recorded
  }
  ASSERT_EQ(recorder.Written().size(), 1u);
  const Replay replay = ReplayReader::ReadFile(recorder.Written()[0]);
  // 410 frames were run, but the ten after Finish must not be counted.
  EXPECT_EQ(replay.end.frames, 400);
  Verify(recorder.Written()[0], MatchResult::Verdict::Unfinished);
}

// The window pauses the game beside the input (focus loss, Escape): the pause is recorded with
// the frames, and a replay that left it out would run on.
TEST_F(ReplayRecorderTest, PausesFromTheWindowAreRecordedWithTheFrames) {
  ReplayRecorder recorder(Options());
  {
    HeadlessGame game(Recorded(recorder));
    game.RunFrames(200);
    // The pause is global state outside the game object, so it has to be switched off again before
    // other frames or tests run.
    platform::Time::SetPaused(true);
    game.RunFrames(90);
    platform::Time::SetPaused(false);
    game.RunFrames(200);
    recorder.Finish();
  }
  ASSERT_EQ(recorder.Written().size(), 1u);
  Verify(recorder.Written()[0], MatchResult::Verdict::Unfinished);
  Replay replay = ReplayReader::ReadFile(recorder.Written()[0]);
  int paused = 0;
  // A run stores one frame's data and how many times it repeats, so paused frames are summed by
  // count, not by number of runs. Clearing the flag in the same pass makes the replay that is
  // expected to go wrong.
  for (Replay::Run& run : replay.runs) {
    if (run.frame.paused) paused += static_cast<int>(run.count);
    run.frame.paused = false;
  }
  EXPECT_EQ(paused, 90);
  ReplayPlayer player(replay, GameSetup::DefaultAssetFolder());
  player.PlayToEnd();
  ASSERT_TRUE(player.FirstDifference());
  // The parts value is a bit mask with one bit for each hashed part of the state. The timer bit
  // must be set, because the timer now advances through 90 frames in which it stood still when
  // recorded.
  EXPECT_NE(player.FirstDifference()->parts & (1u << StateHash::kTimer), 0u) << player.FirstDifference()->Describe();
}

TEST_F(ReplayRecorderTest, AFolderThatCannotBeMadeIsLoggedAndThePlayGoesOn) {
  // A plain file occupies the path the recorder wants as its folder, so creating the folder fails
  // whatever rights the test runs with.
  std::ofstream((folder_ / "replays").string()) << "a file where the folder should be";
  // The capture is in place before the recorder exists, so an error logged at any point of its
  // life is caught.
  platform::LogCapture log;
  ReplayRecorder recorder(Options());
  HeadlessGame game(Recorded(recorder));
  game.RunFrames(30);
  recorder.Finish();
  EXPECT_TRUE(recorder.Written().empty());
  ASSERT_FALSE(log.Errors().empty());
  EXPECT_NE(log.Errors()[0].find("replay not recorded"), std::string::npos) << log.Errors()[0];
}

TEST_F(ReplayRecorderTest, SimRefusesARecordFolderItCannotMakeBeforePlaying) {
  std::ofstream((folder_ / "taken").string()) << "x";
  SimOptions options;
  options.record = (folder_ / "taken").string();
  std::ostringstream out, err;
  EXPECT_EQ(SimRunner(options).Run(out, err), 1);
  EXPECT_NE(err.str().find("replay folder"), std::string::npos) << err.str();
  // Empty standard output shows that the run stopped before it printed a match result.
  EXPECT_EQ(out.str(), "");
}

// The window records through the same hooks: its frames, with the window's real frame steps and
// screen, replay headless.
TEST(DesktopAppTestRecording, TheWindowedGameRecordsAMatchThatReplays) {
  const std::filesystem::path folder = testing_support::MakeScratchFolder("desktop_recording");
  const char* previous = std::getenv("SDL_VIDEODRIVER");
  // SDL's offscreen driver needs no display server. It has to be chosen before the game starts
  // SDL's video.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  auto source = std::make_shared<platform::FolderAssetSource>(GameSetup::DefaultAssetFolder());
  platform::LogCapture log;
  std::vector<std::string> written;
  int code = 0;
  {
    ReplayRecorder::Options options;
    options.folder = folder.string();
    options.source = "desktop";
    ReplayRecorder recorder(options);
    DesktopOptions window;
    window.loop = GameSetup::LoopSettings(*source);
    window.allowHeadlessVideo = true;
    window.maxFrames = 90;
    code = RunDesktopGameOn(source, window, &recorder);
    // The list is copied out because the recorder is destroyed at the end of this block, while the
    // checks come after it.
    written = recorder.Written();
  }
  if (previous) setenv("SDL_VIDEODRIVER", previous, 1);
  else unsetenv("SDL_VIDEODRIVER");
  // A machine that cannot open a GL window skips the test; any other exit code than success fails
  // it below.
  if (code == kExitNoDisplay) GTEST_SKIP() << "no GL window on the offscreen driver";
  ASSERT_EQ(code, kExitOk);
  ASSERT_EQ(written.size(), 1u);
  const Replay replay = ReplayReader::ReadFile(written[0]);
  EXPECT_EQ(replay.header.source, "desktop");
  EXPECT_EQ(replay.end.frames, 90);
  ReplayPlayer player(replay, GameSetup::DefaultAssetFolder());
  player.PlayToEnd();
  EXPECT_FALSE(player.FirstDifference()) << player.FirstDifference()->Describe();
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace app
