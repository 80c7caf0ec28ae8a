/*
 * Turns a match into lines of JSON: a header, runs of equal frames, state checks and an end line.
 * AddFrame holds the current run in pending_ and pendingCount_, and FlushRun writes it as a
 * difference from written_, the frame of the run line before. WriteHeader must come first, as it
 * sets the base for the first difference. All text ends up in PutText, which writes nothing more
 * once failed_ is set.
 */
#include "app/replay/replay_writer.h"

#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "app/replay/raw_input_json.h"

namespace app {
namespace {

void AppendParts(LineBuffer& out, const StateHash::Parts& parts) {
  out.AppendKey("state");
  out.Append('{');
  for (int part = 0; part < StateHash::kPartCount; ++part) {
    char hex[12];
    // Eight digits and the terminator fit in hex; a part of 255 becomes 000000ff.
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(parts[static_cast<size_t>(part)]));
    out.AppendKey(StateHash::PartName(part));
    out.AppendQuoted(hex);
  }
  out.Append('}');
}

std::string RandomText(const platform::Random::State& state) {
  char text[40];
  std::snprintf(text, sizeof text, "%08x%08x%08x%08x", static_cast<unsigned>(state[0]),
                static_cast<unsigned>(state[1]), static_cast<unsigned>(state[2]), static_cast<unsigned>(state[3]));
  return text;
}

// Compares bits rather than values: 0.0 and -0.0 count as different, and a NaN equals another with
// the same bits.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

bool ReplayWriter::SameFrame(const Replay::Frame& a, const Replay::Frame& b) {
  return SameBits(a.delta, b.delta) && a.paused == b.paused && a.screenWidth == b.screenWidth && a.screenHeight == b.screenHeight &&
         RawInputJson::Equal(a.input, b.input);
}

// Leaves out what equals `previous`, and "n" when the run is a single frame. After a check the
// next run may equal `previous` entirely: five such frames give a line with just an "n" of 5, and
// one gives an empty object that still stands for a frame.
void ReplayWriter::FormatRun(LineBuffer& out, const Replay::Frame& frame, const Replay::Frame& previous,
                             int64_t count) {
  out.Clear();
  out.Append('{');
  if (count != 1) {
    out.AppendKey("n");
    out.AppendInt(count);
  }
  if (!SameBits(frame.delta, previous.delta)) {
    out.AppendKey("dt");
    out.AppendFloat(frame.delta);
  }
  if (frame.paused != previous.paused) {
    out.AppendKey("paused");
    out.AppendBool(frame.paused);
  }
  if (frame.screenWidth != previous.screenWidth || frame.screenHeight != previous.screenHeight) {
    out.AppendKey("screen");
    out.Append('[');
    out.AppendInt(frame.screenWidth);
    out.Append(',');
    out.AppendInt(frame.screenHeight);
    out.Append(']');
  }
  RawInputJson::Write(out, frame.input, &previous.input);
  out.Append("}\n");
}

void ReplayWriter::WriteHeader(const Replay& replay) {
  const Replay::Header& h = replay.header;
  LineBuffer input;
  // The braces make the buffer a whole JSON object, which the parse below needs.
  input.Append('{');
  RawInputJson::Write(input, h.input, nullptr);
  input.Append('}');
  nlohmann::ordered_json header = {
      {"format", Replay::kFormat},
      {"version", Replay::kVersion},
      {"game", h.game},
      {"source", h.source},
      {"seed", h.seed},
      {"random", RandomText(h.random)},
      {"level", {{"index", h.levelIndex}, {"shown", h.shownLevel}}},
      {"overrides", {{"board", h.overrides.board}, {"opponents", h.overrides.opponents}, {"level", h.overrides.level}}},
      {"loop", {{"physicsStep", LineBuffer::ShortDouble(h.loop.physicsStep)}, {"maxPhysicsStepsPerFrame", h.loop.maxPhysicsStepsPerFrame}}},
      {"hashEvery", h.hashEvery},
      {"screen", {h.screenWidth, h.screenHeight}},
      {"frameCount", h.frameCount},
      {"timeScale", LineBuffer::ShortDouble(h.timeScale)},
      {"input", nlohmann::ordered_json::parse(std::string(input.Data(), input.Size()))},
  };
  const std::string text = header.dump() + "\n";
  PutText(text.data(), text.size());
  written_ = replay.FirstBase();
  pendingCount_ = 0;
}

void ReplayWriter::AddFrame(const Replay::Frame& frame) {
  if (pendingCount_ > 0 && SameFrame(frame, pending_)) {
    ++pendingCount_;
    return;
  }
  FlushRun();
  pending_ = frame;
  pendingCount_ = 1;
}

void ReplayWriter::FlushRun() {
  if (pendingCount_ == 0) return;
  // Must come before written_ is replaced, as the line is a difference from its old value.
  FormatRun(line_, pending_, written_, pendingCount_);
  Put(line_);
  written_ = pending_;
  pendingCount_ = 0;
}

void ReplayWriter::WriteCheck(const Replay::Check& check) {
  // The held frames must stand ahead of the check that counts them: 200 equal frames with a check
  // after 120 become runs of 120 and 80. FlushRun also fills line_, so it has to run before the
  // check's text is built there.
  FlushRun();
  line_.Clear();
  line_.Append('{');
  line_.AppendKey("frame");
  line_.AppendInt(check.frame);
  line_.AppendKey("step");
  line_.AppendInt(check.step);
  AppendParts(line_, check.parts);
  line_.Append("}\n");
  Put(line_);
}

void ReplayWriter::WriteEnd(const Replay::End& end) {
  FlushRun();
  nlohmann::ordered_json line = {
      {"end", MatchResult::VerdictName(end.verdict)},
      {"frames", end.frames},
      {"steps", end.steps},
      {"gameTime", LineBuffer::ShortDouble(end.gameTime)},
      {"timeLeft", LineBuffer::ShortDouble(end.timeLeft)},
      {"winner", end.winner},
      {"refills", end.refills},
      {"playerRefills", end.playerRefills},
  };
  LineBuffer parts;
  parts.Append('{');
  AppendParts(parts, end.parts);
  parts.Append('}');
  // Parsing the text of AppendParts gives the end line the same state object as the checks.
  line["state"] = nlohmann::ordered_json::parse(std::string(parts.Data(), parts.Size()))["state"];
  const std::string text = line.dump() + "\n";
  PutText(text.data(), text.size());
  // Brings out errors of buffered writes while Failed can still report them.
  if (file_ && std::fflush(file_) != 0) failed_ = true;
}

void ReplayWriter::Put(const LineBuffer& line) {
  // A line too long for the buffer is dropped whole, so no cut JSON is written from it.
  if (line.Overflowed()) {
    failed_ = true;
    return;
  }
  PutText(line.Data(), line.Size());
}

void ReplayWriter::PutText(const char* text, size_t size) {
  if (!file_ || failed_) return;
  if (std::fwrite(text, 1, size, file_) != size) failed_ = true;
}

}  // namespace app
