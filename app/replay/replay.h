#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/replay/state_hash.h"
#include "app/sim/match_overrides.h"
#include "app/sim/match_result.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/loop/frame_loop.h"

namespace app {

// One recorded match, as a replay file holds it: how the match began (everything a fresh run
// needs to start in the same state), the input the frame loop latched frame by frame, state
// hashes along the way and how it ended. README "Replays" describes the file.
class Replay {
 public:
  static constexpr const char* kFormat = "hexgrove-replay";
  static constexpr int kVersion = 1;
  static constexpr int kDefaultHashEvery = 50;  // physics steps between state hashes (1 s)

  // What a file may hold at most; larger ones are refused before they can tie the player up.
  static constexpr size_t kMaxFileBytes = size_t{64} << 20;
  static constexpr size_t kMaxLineBytes = size_t{64} << 10;
  static constexpr int64_t kMaxFrames = 1'000'000;
  static constexpr double kMaxSeconds = 4.0 * 3600.0;
  static constexpr double kMaxPhysicsSteps = 1.0e6;  // what the frames' time can make at most
  static constexpr float kMaxFrameStep = 1.0f;  // seconds
  static constexpr int kMaxScreenSide = 16384;

  struct Header {
    std::string game;    // the game version that recorded it
    std::string source;  // "sim", "desktop", "web", "test"
    uint64_t seed = 0;   // the run's seed (the generator below may have moved on since)
    platform::Random::State random{};  // the shared generator when the match was loaded
    int32_t levelIndex = 0;            // stored progress the level controller read
    int32_t shownLevel = 1;
    MatchOverrides overrides;          // sim command-line changes to the match scene
    platform::FrameLoopSettings loop;
    int hashEvery = kDefaultHashEvery;
    int screenWidth = 1080;  // pixels, when the match was loaded
    int screenHeight = 1920;
    int64_t frameCount = 0;  // the loop's frame counter then
    float timeScale = 1.0f;
    platform::RawInput input;  // what the latch before the match handed over
  };

  // The input of one frame, its step and whether the game was paused for it (the window pauses
  // the game on focus loss and Escape, beside the input).
  struct Frame {
    platform::RawInput input;
    float delta = 0.0f;  // unscaled seconds
    bool paused = false;
    int screenWidth = 0;
    int screenHeight = 0;
  };
  // Equal frames in a row.
  struct Run {
    Frame frame;
    int64_t count = 1;
  };
  // The state after `frame` frames (counted from 1), which had made `step` physics steps.
  struct Check {
    int64_t frame = 0;
    int64_t step = 0;
    StateHash::Parts parts{};
  };
  struct End {
    MatchResult::Verdict verdict = MatchResult::Verdict::Unfinished;
    int64_t frames = 0;
    int64_t steps = 0;
    float gameTime = 0.0f;  // seconds of play
    float timeLeft = 0.0f;  // on the match timer
    std::string winner;
    int32_t refills = 0;        // jets refilled by a gallon, all characters
    int32_t playerRefills = 0;  // of which the player's
    StateHash::Parts parts{};
  };

  // The frame before the first one, as both the writer and the reader count differences from.
  Frame FirstBase() const {
    Frame base;
    base.input = header.input;
    base.screenWidth = header.screenWidth;
    base.screenHeight = header.screenHeight;
    return base;
  }
  int64_t FrameCount() const {
    int64_t total = 0;
    for (const Run& run : runs) total += run.count;
    return total;
  }

  Header header;
  std::vector<Run> runs;
  std::vector<Check> checks;
  End end;
};

}  // namespace app
