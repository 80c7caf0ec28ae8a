/*
 * Tests the replay file format from both ends: the reader on text, the writer on frames, and the
 * two helpers that turn input and floats into JSON. The reader tests start from one valid
 * seven-line file and damage it in one place at a time, so each error can be tied to its line and
 * reason. The writer test checks the exact text and then reads it back, which shows that writer
 * and reader agree. The last two tests hold the values to an exact round trip, since a replay
 * repeats a match only if its input does.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/replay/line_buffer.h"
#include "app/replay/raw_input_json.h"
#include "app/replay/replay_error.h"
#include "app/replay/replay_reader.h"
#include "app/replay/replay_writer.h"
#include "support/scratch_folder.h"

namespace app {
namespace {

using platform::Key;

// The random state is 32 hex digits, eight for each of four words, so the word at index 1 is
// 89abcdef.
const char* const kHeader =
    R"({"format":"hexgrove-replay","version":1,"game":"0.1.0","source":"test","seed":9,)"
    R"("random":"0123456789abcdef0123456789abcdef","level":{"index":1,"shown":4},)"
    R"("overrides":{"board":12,"opponents":-1,"level":-1},"loop":{"physicsStep":0.02,"maxPhysicsStepsPerFrame":8},)"
    R"("hashEvery":50,"screen":[1080,1920],"frameCount":0,"timeScale":1,"input":{"held":false}})";
// Each part has its own value from 1 to 8, so a part read into the wrong place shows up.
const char* const kState =
    R"({"positions":"00000001","tanks":"00000002","tiles":"00000003","owners":"00000004","land":"00000005",)"
    R"("phase":"00000006","timer":"00000007","random":"00000008"})";

std::vector<std::string> ValidLines() {
  return {
      kHeader,
      R"({"n":30,"dt":0.0166666675,"pointer":[540,576]})",
      R"({"pressed":true,"released":true})",
      R"({"n":29,"held":true,"pressed":false,"released":false,"keys":["W","LeftShift"]})",
      std::string(R"({"frame":60,"step":50,"state":)") + kState + "}",
      R"({"screen":[720,1280],"keysPressed":["Space"]})",
      std::string(R"({"end":"win","frames":61,"steps":50,"gameTime":1.5,"timeLeft":0,"winner":"Player","refills":2,"playerRefills":1,"state":)") +
          kState + "}",
  };
}

// The last line gets its newline too, which the cut cases below take away again.
std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(ReplayReader, ReadsEveryLineKind) {
  const Replay replay = ReplayReader::ReadText(Join(ValidLines()), "good.jsonl");
  EXPECT_EQ(replay.header.seed, 9u);
  EXPECT_EQ(replay.header.random[1], 0x89abcdefu);
  EXPECT_EQ(replay.header.levelIndex, 1);
  EXPECT_EQ(replay.header.shownLevel, 4);
  EXPECT_EQ(replay.header.overrides.board, 12);
  EXPECT_FLOAT_EQ(replay.header.loop.physicsStep, 0.02f);
  // Seven lines give four runs, because the header, the check and the end are stored apart from
  // the frames.
  ASSERT_EQ(replay.runs.size(), 4u);
  EXPECT_EQ(replay.FrameCount(), 61);
  // Each line changes only what it names; the rest carries over from the line before.
  const Replay::Frame& held = replay.runs[2].frame;
  EXPECT_EQ(held.input.pointer, platform::Vec2(540.0f, 576.0f));
  EXPECT_TRUE(held.input.pointerHeld);
  EXPECT_FALSE(held.input.pointerPressedSinceLatch);
  EXPECT_TRUE(held.input.keysHeld[static_cast<size_t>(Key::W)]);
  EXPECT_TRUE(held.input.keysHeld[static_cast<size_t>(Key::LeftShift)]);
  EXPECT_FALSE(held.input.keysHeld[static_cast<size_t>(Key::A)]);
  EXPECT_EQ(held.delta, 0.0166666675f);
  EXPECT_EQ(held.screenWidth, 1080);
  const Replay::Frame& last = replay.runs[3].frame;
  EXPECT_EQ(last.screenWidth, 720);
  EXPECT_TRUE(last.input.keysPressedSinceLatch[static_cast<size_t>(Key::Space)]);
  EXPECT_TRUE(last.input.keysHeld[static_cast<size_t>(Key::W)]);
  ASSERT_EQ(replay.checks.size(), 1u);
  EXPECT_EQ(replay.checks[0].parts[StateHash::kRandom], 8u);
  EXPECT_EQ(replay.end.verdict, MatchResult::Verdict::Win);
  EXPECT_EQ(replay.end.refills, 2);
  EXPECT_EQ(replay.end.playerRefills, 1);
}

// Bad files: each case edits the valid file and names the line and reason the error must carry.
TEST(ReplayReader, RefusesBadFilesNamingTheLine) {
  struct Case {
    const char* what;
    int line;                  // 1-based line to replace; 0 appends, negative cuts the file there
    std::string replacement;   // the new line
    int errorLine;
    const char* reason;
  };
  const std::string header = kHeader;
  // The text to replace must occur in the header exactly as written; if it doesn't, find returns
  // npos and replace throws. A new spelling in the header therefore has to be repeated in the
  // cases.
  const auto headerWith = [&header](const std::string& from, const std::string& to) {
    std::string edited = header;
    edited.replace(edited.find(from), from.size(), to);
    return edited;
  };
  // The error line is where the reader notices the fault, which need not be the edited line. A
  // file cut before its end line is reported at 6, the last line there is, and a line added after
  // the end at 8.
  const std::vector<Case> cases = {
      {"cut inside a line", -5, R"({"frame":60,"st)", 5, "not valid JSON"},
      {"cut before the end line", -7, "", 6, "without its end line"},
      {"wrong version", 1, headerWith("\"version\":1", "\"version\":2"), 1, "format version 2 is not supported"},
      {"not a replay", 1, R"({"format":"other","version":1})", 1, "not a replay file"},
      {"unknown header key", 1, headerWith("\"seed\":9", "\"seed\":9,\"cheat\":1"), 1, "unknown key \"cheat\""},
      {"negative seed", 1, headerWith("\"seed\":9", "\"seed\":-9"), 1, "\"seed\""},
      {"stalled generator", 1, headerWith("0123456789abcdef0123456789abcdef", std::string(32, '0')), 1,
       "all zero"},
      {"short generator", 1, headerWith("0123456789abcdef0123456789abcdef", "0123"), 1, "32 hex digits"},
      {"board beyond the limit", 1, headerWith("\"board\":12", "\"board\":5000"), 1, "\"board\""},
      {"no physics step", 1, headerWith("\"physicsStep\":0.02", "\"physicsStep\":0"), 1, "\"physicsStep\""},
      {"huge step cap", 1, headerWith("\"maxPhysicsStepsPerFrame\":8", "\"maxPhysicsStepsPerFrame\":2147483647"), 1,
       "\"maxPhysicsStepsPerFrame\""},
      {"negative frame step", 2, R"({"n":30,"dt":-0.01})", 2, "\"dt\""},
      {"more time than allowed", 2, R"({"n":999999,"dt":1})", 2, "seconds of frames"},
      {"no frames in a run", 2, R"({"n":0})", 2, "\"n\""},
      {"a billion frames", 2, R"({"n":1000000000})", 2, "\"n\""},
      {"pointer far away", 2, R"({"pointer":[1e30,0]})", 2, "\"pointer\""},
      {"pointer not a point", 2, R"({"pointer":"here"})", 2, "\"pointer\""},
      {"unknown key name", 3, R"({"keys":["F13"]})", 3, "unknown key \"F13\""},
      {"unknown frame field", 3, R"({"teleport":true})", 3, "unknown key \"teleport\""},
      {"a field twice", 3, R"({"held":true,"held":false})", 3, "not valid JSON"},
      {"zero screen", 3, R"({"screen":[0,1920]})", 3, "\"screen\""},
      {"check for another frame", 5, std::string(R"({"frame":59,"step":50,"state":)") + kState + "}", 5,
       "frame 59"},
      {"check with a short hash", 5, R"({"frame":60,"step":50,"state":{"positions":"1"}})", 5, "8 hex digits"},
      {"more steps than frames allow", 5, std::string(R"({"frame":60,"step":100000,"state":)") + kState + "}", 5,
       "\"step\""},
      {"end counting other frames", 7,
       std::string(R"({"end":"win","frames":99,"steps":50,"gameTime":1,"timeLeft":0,"winner":"","refills":0,"playerRefills":0,"state":)") + kState +
           "}",
       7, "counts 99 frames"},
      {"unknown verdict", 7,
       std::string(R"({"end":"draw","frames":61,"steps":50,"gameTime":1,"timeLeft":0,"winner":"","refills":0,"playerRefills":0,"state":)") + kState +
           "}",
       7, "unknown verdict"},
      {"a line after the end", 0, R"({"n":1})", 8, "nothing may follow"},
      {"an empty line", 3, "", 3, "an empty line"},
      {"an array line", 3, "[1,2]", 3, "a JSON object"},
      {"a huge line", 3, R"({"keys":[)" + std::string(Replay::kMaxLineBytes, ' ') + "]}", 3, "longer than"},
  };
  // A fresh copy of the valid lines is made for each case, so one edit can't leak into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = ValidLines();
    if (c.line > 0) {
      lines[static_cast<size_t>(c.line - 1)] = c.replacement;
    } else if (c.line == 0) {
      lines.push_back(c.replacement);
    } else {
      lines.resize(static_cast<size_t>(-c.line - 1));
      if (!c.replacement.empty()) lines.push_back(c.replacement);
    }
    std::string text = Join(lines);
    if (c.line < 0 && !c.replacement.empty()) text.pop_back();  // cut mid-line: no final newline
    try {
      ReplayReader::ReadText(text, "bad.jsonl");
      // Reached only when the reader threw nothing. It records the failure without leaving the
      // loop, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const ReplayError& error) {
      // The line is checked twice, once as a number for code that asks the error and once in the
      // message that people read.
      EXPECT_EQ(error.Line(), c.errorLine) << error.what();
      const std::string message = error.what();
      EXPECT_NE(message.find("bad.jsonl:" + std::to_string(c.errorLine) + ": "), std::string::npos) << message;
      EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
  }
}

// Frames whose time would make the loop run more physics steps than a replay may cost.
TEST(ReplayReader, RefusesFramesThatWouldTakeTooManyPhysicsSteps) {
  std::string header = kHeader;
  // The 18 is the length of the text being replaced. The shorter step makes each frame of 0.02 s
  // hold ten steps; even held to the header's cap of 8 per frame, 200000 frames come to 1.6
  // million steps.
  header.replace(header.find("\"physicsStep\":0.02"), 18, "\"physicsStep\":0.002");
  try {
    ReplayReader::ReadText(header + "\n" + R"({"n":200000,"dt":0.02})" + "\n", "slow.jsonl");
    ADD_FAILURE() << "accepted";
  } catch (const ReplayError& error) {
    EXPECT_EQ(error.Line(), 2);
    EXPECT_NE(std::string(error.what()).find("physics steps"), std::string::npos) << error.what();
  }
}

TEST(ReplayReader, RefusesHugeEmptyAndMissingFilesBeforeReadingThem) {
  const std::filesystem::path folder = testing_support::MakeScratchFolder("replay_file");
  const std::string huge = (folder / "huge.jsonl").string();
  // Writes one byte and closes the file at once, so that it exists when truncate stretches it to
  // one byte over the limit.
  std::ofstream(huge).put('{');
  // A sparse file: its size is checked before a byte of it is read.
  ASSERT_EQ(::truncate(huge.c_str(), static_cast<off_t>(Replay::kMaxFileBytes + 1)), 0);
  const std::string empty = (folder / "empty.jsonl").string();
  // Opening the file for writing is enough to create it with no content.
  std::ofstream{empty};
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {
      {huge, "more than a replay may hold"},
      {empty, "the file is empty"},
      {(folder / "missing.jsonl").string(), "no such file"},
      {folder.string(), "not a regular file"},
  };
  for (const auto& c : cases) {
    try {
      ReplayReader::ReadFile(c.path);
      ADD_FAILURE() << c.path << " accepted";
    } catch (const ReplayError& error) {
      EXPECT_EQ(error.Line(), 0) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
    }
  }
  std::filesystem::remove_all(folder);
}

// Frames are written as runs: a frame equal to the one before costs nothing but the count, and
// a line names only what changed.
TEST(ReplayWriter, CompressesEqualFramesAndWritesOnlyChanges) {
  const std::filesystem::path folder = testing_support::MakeScratchFolder("replay_writer");
  const std::string path = (folder / "w.jsonl").string();
  Replay replay;
  // Some non-zero state is needed here, because the reader refuses a generator that is all zero
  // and the file is read back below.
  replay.header.random = {1, 2, 3, 4};
  Replay::Frame still;
  still.delta = 1.0f / 60.0f;
  still.screenWidth = 1080;
  still.screenHeight = 1920;
  still.input.pointer = {540.0f, 960.0f};
  still.input.pointerHeld = true;
  Replay::Frame moved = still;
  // Differs from the still frame in x alone, so the second run should name the pointer and nothing
  // else. Both coordinates are written even though y is the same.
  moved.input.pointer.x = 541.5f;
  {
    // The test opens and closes the file itself. It must be closed before the reading below, or
    // text still in the stdio buffer would be missing.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ReplayWriter writer(file);
    writer.WriteHeader(replay);
    for (int i = 0; i < 100; ++i) writer.AddFrame(still);
    writer.AddFrame(moved);
    // The frame number has to equal the frames added so far, 100 + 1, because the reader refuses a
    // check or an end that counts others.
    writer.WriteCheck({101, 84, {}});
    replay.end.frames = 101;
    replay.end.steps = 84;
    writer.WriteEnd(replay.end);
    EXPECT_FALSE(writer.Failed());
    std::fclose(file);
  }
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  // The header, two runs, the check and the end make five lines, however many equal frames were
  // added.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], R"({"n":100,"dt":0.016666668,"pointer":[540,960],"held":true})");
  // A run of a single frame leaves out its count, and the step and held flag carry over from the
  // line above.
  EXPECT_EQ(lines[2], R"({"pointer":[541.5,960]})");
  // What was written reads back as the same frames.
  const Replay back = ReplayReader::ReadFile(path);
  ASSERT_EQ(back.runs.size(), 2u);
  EXPECT_EQ(back.runs[0].count, 100);
  EXPECT_TRUE(ReplayWriter::SameFrame(back.runs[0].frame, still));
  EXPECT_TRUE(ReplayWriter::SameFrame(back.runs[1].frame, moved));
  EXPECT_EQ(back.header.random, replay.header.random);
  std::filesystem::remove_all(folder);
}

// Every raw input field goes through the file and comes back bit for bit (a field added to the
// raw input and listed in its Fields is covered here without a change).
TEST(RawInputJson, EveryFieldRoundTripsExactly) {
  platform::RawInput input;
  // Neither value has an exact binary form, so too few digits in the text would bring back a
  // different float.
  input.pointer = {0.1f, -1234.5678f};
  input.pointerHeld = true;
  // Released is set while pressed stays false, so mixing up the two flags would be noticed.
  input.pointerReleasedSinceLatch = true;
  input.keysHeld[static_cast<size_t>(Key::D)] = true;
  input.keysHeld[static_cast<size_t>(Key::F12)] = true;
  input.keysPressedSinceLatch[static_cast<size_t>(Key::Escape)] = true;
  LineBuffer line;
  // Write puts out only the fields, so the caller adds the braces that make them a JSON object.
  line.Append('{');
  RawInputJson::Write(line, input, nullptr);
  line.Append('}');
  const nlohmann::json document = nlohmann::json::parse(std::string(line.Data(), line.Size()));
  // Starts from default input and takes one field at a time by its key, so a field that was not
  // written would stay at its default and fail the comparison.
  platform::RawInput back;
  for (const auto& [key, value] : document.items()) {
    std::string error;
    ASSERT_TRUE(RawInputJson::IsField(key)) << key;
    EXPECT_TRUE(RawInputJson::Read(key, value, back, error)) << key << ": " << error;
  }
  EXPECT_TRUE(RawInputJson::Equal(input, back)) << document.dump();
  // Moves y by the smallest step a float can take, which shows that Equal compares exactly and
  // allows no tolerance.
  back.pointer.y = std::nextafter(back.pointer.y, 0.0f);
  EXPECT_FALSE(RawInputJson::Equal(input, back));
}

// The shortest text is the one with the fewest digits that still reads back as the same float:
// 1/60 needs 0.016666668, while 0.02 needs no more than that. The sign of negative zero is proved
// by the text alone, since -0 and 0 compare equal as floats.
TEST(LineBuffer, FloatsUseTheShortestTextThatReadsBackExactly) {
  const struct {
    float value;
    const char* text;
  } cases[] = {{0.02f, "0.02"}, {1.0f / 60.0f, "0.016666668"}, {540.0f, "540"}, {-0.0f, "-0"}, {1e-7f, "1e-07"}};
  for (const auto& c : cases) {
    char text[32];
    const size_t length = LineBuffer::FormatFloat(c.value, text);
    EXPECT_EQ(std::string(text, length), c.text);
    // Reads from the array without the length, so FormatFloat must also put a terminating zero
    // after the text; the length it returns leaves that zero out.
    EXPECT_EQ(std::strtof(text, nullptr), c.value);
  }
}

}  // namespace
}  // namespace app
