/*
 * Turns replay text into a Replay, or throws a ReplayError at the first thing out of place.
 * ReadFile checks the path and size before loading the bytes, and ReadText gives them to a Parser
 * that goes through them line by line: a header, then frame and check lines, then one end line.
 * Frame lines hold only what changed, so each is built on the frame before it, and the first on
 * the header. Running totals of frames and seconds enforce the limits and are matched against the
 * counts in check and end lines.
 */
#include "app/replay/replay_reader.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/replay/raw_input_json.h"
#include "app/replay/replay_error.h"
#include "platform/assets/strict_json_parser.h"

namespace app {
namespace {

using nlohmann::json;

constexpr int kMaxBoard = 200;
constexpr int kMaxOpponents = 100;
constexpr int kMaxLevel = 10000;
constexpr int kMaxHashEvery = 100000;
constexpr int kMaxStepsPerFrame = 1000;
// Must stay above zero: Frame divides by the physics step.
constexpr float kMinPhysicsStep = 0.001f;  // seconds
constexpr float kMaxTimeScale = 100.0f;

// Rounds up, so a file one byte over the limit reads as 65 MB against 64 MB and not as the same
// number twice.
std::string Megabytes(uintmax_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB"; }

// Reads one file line by line into a Replay, refusing anything out of shape.
class Parser {
 public:
  explicit Parser(const std::string& name) : name_(name) {}

  // Good for one call per Parser: the totals are not reset and the replay is moved out at the end.
  Replay Parse(std::string_view text) {
    if (text.size() > Replay::kMaxFileBytes) {
      throw ReplayError(name_, 0, Megabytes(text.size()) + " is more than a replay may hold (" +
                                      Megabytes(Replay::kMaxFileBytes) + ")");
    }
    size_t at = 0;
    while (at < text.size()) {
      ++line_;
      size_t end = text.find('\n', at);
      // The last line may lack its newline. A newline at the very end starts no further line, but
      // a blank line anywhere is refused.
      if (end == std::string_view::npos) end = text.size();
      if (end - at > Replay::kMaxLineBytes) {
        Fail("the line is longer than " + std::to_string(Replay::kMaxLineBytes) + " bytes");
      }
      Line(text.substr(at, end - at));
      at = end + 1;
    }
    if (line_ == 0) throw ReplayError(name_, 0, "the file is empty");
    // line_ is still the last line here, so the message points to where the file breaks off.
    if (!ended_) {
      Fail("the file ends without its end line (truncated: the match was not finished writing)");
    }
    return std::move(replay_);
  }

 private:
  // Throws with the current line number; being noreturn, it lets the readers below go on as if the
  // value were good.
  [[noreturn]] void Fail(const std::string& reason) const { throw ReplayError(name_, line_, reason); }

  void Line(std::string_view text) {
    if (ended_) Fail("nothing may follow the end line");
    if (text.empty()) Fail("an empty line");
    json value;
    platform::StrictJsonParser::Failure failure;
    if (!platform::StrictJsonParser::Parse(text, value, failure)) {
      // A syntax error is most often a line cut off by a crash, or a hand edit.
      Fail("not valid JSON (" + failure.location + ": " + failure.reason + ")");
    }
    if (!value.is_object()) Fail("expected a JSON object");
    // The header is known by its place, the others by their keys. "end" is tested before "state"
    // because an end line carries both.
    if (line_ == 1) {
      Header(value);
    } else if (value.contains("end")) {
      End(value);
    } else if (value.contains("state")) {
      Check(value);
    } else {
      Frame(value);
    }
  }

  // Field readers: each names the key and the allowed range in its message.
  const json& Need(const json& object, const char* key) const {
    // The reference points into `object`, which must outlive its use; Line keeps the whole value
    // alive while its fields are read.
    const auto it = object.find(key);
    if (it == object.end()) Fail(std::string("\"") + key + "\" is missing");
    return *it;
  }
  int64_t Int(const json& object, const char* key, int64_t min, int64_t max) const {
    const json& value = Need(object, key);
    // Large unsigned values are tested first, since reading them as int64_t would wrap:
    // 18446744073709551615 would become -1 and pass where -1 is allowed. `max` must not be
    // negative for this test. A number such as 1.0 is no integer and is refused.
    if (!value.is_number_integer() || (value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(max)) ||
        value.get<int64_t>() < min || value.get<int64_t>() > max) {
      Fail(std::string("\"") + key + "\" must be a whole number from " + std::to_string(min) + " to " +
           std::to_string(max));
    }
    return value.get<int64_t>();
  }
  float Float(const json& object, const char* key, float min, float max, bool minOpen = false) const {
    const json& value = Need(object, key);
    // Anything but a number becomes NaN, which fails the range test below because that is written
    // as "not inside". Numbers beyond 3.0e38 become NaN too, before the cast could overflow a
    // float. As a double, 0.001 would fall just below the limit 0.001f; as a float it equals it.
    const double number = value.is_number() ? value.get<double>() : std::nan("");
    // Compared as the float it becomes, so a limit written as text reads as itself.
    const float single = std::fabs(number) <= 3.0e38 ? static_cast<float>(number) : std::nanf("");
    if (!(single >= min && single <= max) || (minOpen && single <= min)) {
      char range[96];
      std::snprintf(range, sizeof range, " must be a number from %g%s to %g", static_cast<double>(min),
                    minOpen ? " (excluded)" : "", static_cast<double>(max));
      Fail(std::string("\"") + key + "\"" + range);
    }
    return single;
  }
  std::string String(const json& object, const char* key) const {
    const json& value = Need(object, key);
    if (!value.is_string()) Fail(std::string("\"") + key + "\" must be a string");
    return value.get<std::string>();
  }
  const json& Object(const json& object, const char* key) const {
    const json& value = Need(object, key);
    if (!value.is_object()) Fail(std::string("\"") + key + "\" must be an object");
    return value;
  }
  // Refuses misspelt keys, which would otherwise be ignored without a word. Missing keys are left
  // to the field readers.
  void OnlyKeys(const json& object, std::initializer_list<const char*> keys, const char* what) const {
    for (const auto& [key, value] : object.items()) {
      bool known = false;
      for (const char* allowed : keys) known = known || key == allowed;
      if (!known) Fail(std::string("unknown key \"") + key + "\" in " + what);
    }
  }
  void Screen(const json& value, int& width, int& height) const {
    // Type and size are tested before the elements are touched, and both sides are checked before
    // either output is written.
    if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() || !value[1].is_number_integer() ||
        value[0].get<int64_t>() < 1 || value[0].get<int64_t>() > Replay::kMaxScreenSide ||
        value[1].get<int64_t>() < 1 || value[1].get<int64_t>() > Replay::kMaxScreenSide) {
      Fail("\"screen\" must be [width, height] in pixels, each from 1 to " + std::to_string(Replay::kMaxScreenSide));
    }
    width = value[0].get<int>();
    height = value[1].get<int>();
  }
  // The callers make sure that `key` names a field, as RawInputJson::Read requires.
  void Input(const std::string& key, const json& value, platform::RawInput& into) const {
    std::string error;
    if (!RawInputJson::Read(key, value, into, error)) Fail("\"" + key + "\": " + error);
  }
  StateHash::Parts Parts(const json& object) const {
    const json& state = Object(object, "state");
    StateHash::Parts parts{};
    for (int part = 0; part < StateHash::kPartCount; ++part) {
      const char* name = StateHash::PartName(part);
      const std::string text = String(state, name);
      unsigned value = 0;
      int used = 0;
      // %n tells how much was consumed, so text where reading stops early is refused: "1234567g"
      // gives 7, not 8.
      if (text.size() != 8 || std::sscanf(text.c_str(), "%8x%n", &value, &used) != 1 || used != 8) {
        Fail(std::string("\"state\": \"") + name + "\" must be 8 hex digits");
      }
      parts[static_cast<size_t>(part)] = value;
    }
    // Every known part was found above, so another size means extra ones.
    if (state.size() != StateHash::kPartCount) Fail("\"state\" has parts this version does not know");
    return parts;
  }

  void Header(const json& h) {
    // The order gives the most useful message: first whether this is a replay at all, then its
    // version, and only then unknown keys, so a file of another version is refused for its
    // version. contains() guards the [] on a const object, which must not be used with a missing
    // key.
    if (!h.contains("format") || h["format"] != Replay::kFormat) {
      Fail(std::string("not a replay file (the first line must say \"format\": \"") + Replay::kFormat + "\")");
    }
    const json& version = Need(h, "version");
    if (!version.is_number_integer() || version.get<int64_t>() != Replay::kVersion) {
      Fail("format version " + version.dump() + " is not supported (this build reads version " +
           std::to_string(Replay::kVersion) + ")");
    }
    OnlyKeys(h, {"format", "version", "game", "source", "seed", "random", "level", "overrides", "loop", "hashEvery",
                 "screen", "frameCount", "timeScale", "input"},
             "the header");
    Replay::Header& out = replay_.header;
    out.game = String(h, "game");
    out.source = String(h, "source");
    const json& seed = Need(h, "seed");
    // Read apart from Int, whose int64_t range covers only half of the seeds.
    if (!seed.is_number_unsigned()) Fail("\"seed\" must be a whole number from 0 to 2^64-1");
    out.seed = seed.get<uint64_t>();
    out.random = Random(String(h, "random"));
    const json& level = Object(h, "level");
    OnlyKeys(level, {"index", "shown"}, "\"level\"");
    out.levelIndex = static_cast<int32_t>(Int(level, "index", 0, kMaxLevel));
    out.shownLevel = static_cast<int32_t>(
        Int(level, "shown", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    const json& overrides = Object(h, "overrides");
    OnlyKeys(overrides, {"board", "opponents", "level"}, "\"overrides\"");
    out.overrides.board = static_cast<int>(Int(overrides, "board", -1, kMaxBoard));
    out.overrides.opponents = static_cast<int>(Int(overrides, "opponents", -1, kMaxOpponents));
    out.overrides.level = static_cast<int>(Int(overrides, "level", -1, kMaxLevel));
    const json& loop = Object(h, "loop");
    OnlyKeys(loop, {"physicsStep", "maxPhysicsStepsPerFrame"}, "\"loop\"");
    out.loop.physicsStep = Float(loop, "physicsStep", kMinPhysicsStep, 0.25f);
    out.loop.maxPhysicsStepsPerFrame = static_cast<int>(Int(loop, "maxPhysicsStepsPerFrame", 1, kMaxStepsPerFrame));
    out.hashEvery = static_cast<int>(Int(h, "hashEvery", 1, kMaxHashEvery));
    Screen(Need(h, "screen"), out.screenWidth, out.screenHeight);
    // Half the range leaves the frame counter room to count on through the recorded frames without
    // overflowing.
    out.frameCount = Int(h, "frameCount", 0, std::numeric_limits<int64_t>::max() / 2);
    out.timeScale = Float(h, "timeScale", 0.0f, kMaxTimeScale);
    const json& input = Object(h, "input");
    // Fields not listed keep the defaults of RawInput.
    for (const auto& [key, value] : input.items()) {
      if (!RawInputJson::IsField(key)) Fail("unknown key \"" + key + "\" in \"input\"");
      Input(key, value, out.input);
    }
    // Must come after the screen and input are read, because FirstBase copies them. The first
    // frame line may then leave out whatever equals the header.
    previous_ = replay_.FirstBase();
  }

  platform::Random::State Random(const std::string& text) const {
    platform::Random::State state{};
    bool valid = text.size() == 32;
    // Eight digits per word, in order: digits 0 to 7 fill word 0, 8 to 15 word 1. The loop stops
    // at the first bad word.
    for (size_t word = 0; valid && word < state.size(); ++word) {
      unsigned value = 0;
      int used = 0;
      const std::string digits = text.substr(word * 8, 8);
      valid = std::sscanf(digits.c_str(), "%8x%n", &value, &used) == 1 && used == 8;
      state[word] = value;
    }
    if (!valid) Fail("\"random\" must be 32 hex digits");
    if (state == platform::Random::State{}) Fail("\"random\" cannot be all zero (the generator would stall)");
    return state;
  }

  void Frame(const json& f) {
    // Everything but the count carries over. A line with "dt" 0.02 and "n" 3, followed by an empty
    // object, makes four frames of 0.02 s.
    Replay::Frame frame = previous_;
    int64_t count = 1;
    for (const auto& [key, value] : f.items()) {
      if (key == "n") {
        count = Int(f, "n", 1, Replay::kMaxFrames);
      } else if (key == "dt") {
        frame.delta = Float(f, "dt", 0.0f, Replay::kMaxFrameStep);
      } else if (key == "screen") {
        Screen(value, frame.screenWidth, frame.screenHeight);
      } else if (key == "paused") {
        if (!value.is_boolean()) Fail("\"paused\" must be true or false");
        frame.paused = value.get<bool>();
      } else if (RawInputJson::IsField(key)) {
        Input(key, value, frame.input);
      } else {
        Fail("unknown key \"" + key + "\" in a frame line");
      }
    }
    // Both numbers are at most kMaxFrames before the sum, so it cannot overflow.
    frames_ += count;
    if (frames_ > Replay::kMaxFrames) Fail("more than " + std::to_string(Replay::kMaxFrames) + " frames");
    // Which time limit is met first depends on the physics step: at 0.02 s the 14,400 s come
    // first, as they make 720,000 steps; at 0.001 s a million steps are used up after about 1000
    // s.
    seconds_ += static_cast<double>(frame.delta) * static_cast<double>(count);
    if (seconds_ > Replay::kMaxSeconds) {
      Fail("more than " + std::to_string(static_cast<int>(Replay::kMaxSeconds)) + " seconds of frames");
    }
    // Bounds the work of playing it: the loop makes at most one physics step per step of time.
    if (seconds_ / replay_.header.loop.physicsStep > Replay::kMaxPhysicsSteps) {
      Fail("the frames would make more than " + std::to_string(static_cast<int>(Replay::kMaxPhysicsSteps)) +
           " physics steps");
    }
    // A run stays one entry whatever its count, so a short line standing for many frames takes
    // little memory.
    replay_.runs.push_back({frame, count});
    previous_ = frame;
  }

  // The most physics steps that many frames can make, used as the upper limit for recorded step
  // counts. With the limits above it reaches 1,000,000 * 1000, well within int64_t.
  int64_t StepsAfter(int64_t frames) const {
    return frames * static_cast<int64_t>(replay_.header.loop.maxPhysicsStepsPerFrame);
  }

  void Check(const json& c) {
    OnlyKeys(c, {"frame", "step", "state"}, "a check line");
    Replay::Check check;
    check.frame = Int(c, "frame", 1, Replay::kMaxFrames);
    // A check must directly follow the frames it covers, so it falls between two runs and never
    // inside one. ReplayPlayer relies on this order when it looks only at the next check.
    if (check.frame != frames_) {
      Fail("the check is for frame " + std::to_string(check.frame) + " but " + std::to_string(frames_) +
           " frames came before it");
    }
    // Steps may stand still between checks but not go back. Comparing with the last check is
    // enough, as frames_ never falls.
    const int64_t lastStep = replay_.checks.empty() ? 0 : replay_.checks.back().step;
    if (!replay_.checks.empty() && replay_.checks.back().frame == check.frame) Fail("a second check for one frame");
    check.step = Int(c, "step", lastStep, StepsAfter(frames_));
    check.parts = Parts(c);
    replay_.checks.push_back(check);
  }

  void End(const json& e) {
    OnlyKeys(e, {"end", "frames", "steps", "gameTime", "timeLeft", "winner", "refills", "playerRefills", "state"}, "the end line");
    Replay::End& end = replay_.end;
    const std::string verdict = String(e, "end");
    bool known = false;
    // Matched by the names VerdictName gives, so the spelling lives in one place; a verdict
    // missing from this list is refused as unknown.
    for (MatchResult::Verdict candidate : {MatchResult::Verdict::Win, MatchResult::Verdict::Lose,
                                           MatchResult::Verdict::TryAgain, MatchResult::Verdict::Unfinished}) {
      if (verdict == MatchResult::VerdictName(candidate)) {
        end.verdict = candidate;
        known = true;
      }
    }
    if (!known) Fail("unknown verdict \"" + verdict + "\"");
    end.frames = Int(e, "frames", 0, Replay::kMaxFrames);
    // Catches whole lines that went missing while the rest is still valid JSON.
    if (end.frames != frames_) {
      Fail("the end line counts " + std::to_string(end.frames) + " frames but the file holds " +
           std::to_string(frames_) + " (lines lost or edited?)");
    }
    const int64_t lastStep = replay_.checks.empty() ? 0 : replay_.checks.back().step;
    // With no frames the upper limit is 0, so only 0 steps are accepted.
    end.steps = Int(e, "steps", lastStep, StepsAfter(frames_));
    end.gameTime = Float(e, "gameTime", 0.0f, static_cast<float>(Replay::kMaxSeconds));
    end.timeLeft = Float(e, "timeLeft", 0.0f, static_cast<float>(Replay::kMaxSeconds));
    end.winner = String(e, "winner");
    end.refills = static_cast<int32_t>(Int(e, "refills", 0, std::numeric_limits<int32_t>::max()));
    // Read after "refills", which is its upper limit.
    end.playerRefills = static_cast<int32_t>(Int(e, "playerRefills", 0, end.refills));
    end.parts = Parts(e);
    // From here on Line refuses any further line, and Parse accepts the file.
    ended_ = true;
  }

  // A reference, so the name must outlive the parser; ReadText uses both within one expression.
  const std::string& name_;
  // Counts from 1; 0 means that no line was read yet.
  int line_ = 0;
  Replay replay_;
  Replay::Frame previous_;
  int64_t frames_ = 0;
  double seconds_ = 0.0;
  bool ended_ = false;
};

}  // namespace

Replay ReplayReader::ReadText(std::string_view text, const std::string& name) { return Parser(name).Parse(text); }

Replay ReplayReader::ReadFile(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (error || !std::filesystem::exists(status)) throw ReplayError(path, 0, "no such file");
  // Only a regular file has a size that can be trusted to bound the read below.
  if (!std::filesystem::is_regular_file(status)) throw ReplayError(path, 0, "not a regular file");
  const uintmax_t size = std::filesystem::file_size(path, error);
  // Tested before the buffer is made, so an oversized file is never loaded. Parse tests again for
  // text that did not come from a file.
  if (!error && size > Replay::kMaxFileBytes) {
    throw ReplayError(path, 0, Megabytes(size) + " is more than a replay may hold (" +
                                   Megabytes(Replay::kMaxFileBytes) + ")");
  }
  // Binary mode keeps line ends as they are, so the bytes read match the file size.
  std::ifstream file(path, std::ios::binary);
  if (!file) throw ReplayError(path, 0, "cannot be read");
  std::string text;
  text.resize(static_cast<size_t>(error ? 0 : size));
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A short read, as when the file shrank after its size was taken, is refused instead of being
  // parsed with zero bytes at its end.
  if (file.gcount() != static_cast<std::streamsize>(text.size())) throw ReplayError(path, 0, "cannot be read");
  return ReadText(text, path);
}

}  // namespace app
