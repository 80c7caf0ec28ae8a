/*
 * Runs the replay command inside the test process and judges it as a shell would, by its exit code
 * and by what it prints. One recording is made for the whole suite; the tests play it as it is,
 * play or reject damaged copies of it, or render a picture from it. The last test stands apart and
 * only parses command lines, without opening a file.
 */
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/desktop/exit_codes.h"
#include "app/replay/replay_command.h"
#include "app/sim/sim_command_line.h"
#include "support/replay_recording.h"
#include "support/scratch_folder.h"

namespace app {
namespace {

struct CommandRun {
  int code = -1;
  std::string out;
  std::string err;
};

// Output and errors are caught in separate streams, so a test can tell that a failure was reported
// on the error stream.
CommandRun Replay(ReplayOptions options) {
  std::ostringstream out, err;
  CommandRun run;
  run.code = ReplayCommand::Run(options, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// The recording is shared by all tests of the suite, so none may change it; a test that needs a
// damaged file works on a copy from Edited.
class ReplayCommandTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new std::filesystem::path(testing_support::MakeScratchFolder("replay_command"));
    const std::vector<std::string> files = testing_support::RecordSim(testing_support::Matches(1, 2), *folder_);
    ASSERT_EQ(files.size(), 1u);
    file_ = new std::string(files[0]);
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(*folder_);
    delete folder_;
    delete file_;
  }
  // A copy of the recording with line `line` (1-based) passed through `edit`.
  static std::string Edited(int line, const std::function<void(std::string&)>& edit) {
    std::ifstream in(*file_);
    std::ostringstream text;
    int number = 0;
    for (std::string current; std::getline(in, current);) {
      if (++number == line) edit(current);
      text << current << "\n";
    }
    const std::string path = (*folder_ / ("edited" + std::to_string(line) + ".jsonl")).string();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is handed back.
    std::ofstream(path) << text.str();
    return path;
  }

  static std::filesystem::path* folder_;
  static std::string* file_;
};
std::filesystem::path* ReplayCommandTest::folder_ = nullptr;
std::string* ReplayCommandTest::file_ = nullptr;

TEST_F(ReplayCommandTest, AGoodRecordingPrintsItsVerdictAndVerified) {
  ReplayOptions options;
  options.file = *file_;
  const CommandRun run = Replay(options);
  EXPECT_EQ(run.code, kExitOk) << run.err;
  EXPECT_EQ(run.out.rfind("verdict: ", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("\nreplay verified\n"), std::string::npos) << run.out;
}

TEST_F(ReplayCommandTest, AnEditedFrameIsReportedWithItsStepAndPartsAndExitsOne) {
  // Line 4 onwards is play; a pointer far to the side steers the player elsewhere.
  ReplayOptions options;
  // The new line is still valid, so the file is read without complaint and the fault shows only in
  // play. That is why the exit code is 1 and not the one for bad files.
  options.file = Edited(200, [](std::string& line) { line = R"({"pointer":[5,5]})"; });
  const CommandRun run = Replay(options);
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("the state differs at physics step "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("positions"), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("replay verified"), std::string::npos);
}

TEST_F(ReplayCommandTest, BadFilesAndOptionsExitTwoWithAReason) {
  struct Case {
    const char* what;
    ReplayOptions options;
    const char* message;
  };
  ReplayOptions truncated;
  truncated.file = Edited(3, [](std::string& line) { line.resize(line.size() / 2); });
  ReplayOptions atWithoutShot;
  atWithoutShot.file = *file_;
  atWithoutShot.at = 3.0;
  // Starts from the case above and adds a shot, which settles the complaint about --at and leaves
  // only the clash with the window.
  ReplayOptions both = atWithoutShot;
  both.window = true;
  both.shot = "x.png";
  const Case cases[] = {
      {"cut line", truncated, ":3: not valid JSON"},
      {"--at alone", atWithoutShot, "--at and --size go with --shot"},
      {"--window with --shot", both, "cannot be used together"},
  };
  for (const Case& c : cases) {
    const CommandRun run = Replay(c.options);
    EXPECT_EQ(run.code, kExitBadUsage) << c.what;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
  }
}

TEST_F(ReplayCommandTest, ShotRendersTheMomentAsked) {
  ReplayOptions options;
  options.file = *file_;
  options.shot = (*folder_ / "moment.png").string();
  options.at = 4.0;
  options.size = "108x192";
  const CommandRun run = Replay(options);
  // Has to come before the check for success, so that a machine that can't render skips the test
  // instead of failing it.
  if (run.code == kExitNoDisplay) GTEST_SKIP() << "no EGL device";
  ASSERT_EQ(run.code, kExitOk) << run.err;
  EXPECT_NE(run.out.find("at 4.00 s"), std::string::npos) << run.out;
  // Shows only that a file of some size was written; the pixels are not looked at.
  EXPECT_GT(std::filesystem::file_size(options.shot), 100u);
}

TEST(ReplayCommandLine, ParsesTheReplayAndRecordOptions) {
  CLI::App cli{"test"};
  cli.require_subcommand(0, 1);
  ReplayOptions replay;
  SimOptions sim;
  ReplayCommand::Add(cli, replay);
  SimCommandLine::Add(cli, sim);
  const char* argv[] = {"hexgrove", "replay", "m.jsonl", "--shot", "a.png", "--at", "2.5", "--size", "10x20"};
  // The count includes the program name and must be kept in step with the array.
  cli.parse(9, const_cast<char**>(argv));
  EXPECT_EQ(replay.file, "m.jsonl");
  EXPECT_EQ(replay.shot, "a.png");
  EXPECT_DOUBLE_EQ(replay.at, 2.5);
  EXPECT_EQ(replay.size, "10x20");

  // A new parser for each command line, so nothing parsed earlier counts towards this one. The
  // replay options keep their old values, which is why only the sim options are checked here.
  CLI::App other{"test"};
  other.require_subcommand(0, 1);
  ReplayCommand::Add(other, replay);
  SimCommandLine::Add(other, sim);
  const char* simArgv[] = {"hexgrove", "sim", "--record", "out"};
  other.parse(4, const_cast<char**>(simArgv));
  EXPECT_EQ(sim.record, "out");
  // The file is a required argument, so leaving it out must fail while parsing, before any command
  // runs.
  const char* missing[] = {"hexgrove", "replay"};
  CLI::App third{"test"};
  ReplayCommand::Add(third, replay);
  EXPECT_THROW(third.parse(2, const_cast<char**>(missing)), CLI::ParseError);
}

}  // namespace
}  // namespace app
