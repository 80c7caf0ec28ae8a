#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/replay/replay.h"
#include "app/replay/replay_input.h"
#include "app/sim/headless_game.h"

namespace platform {
class AssetSource;
}

namespace app {

// Plays a replay through the same frame loop the game uses, headless: the recorded start is
// restored (generator, stored progress, overrides, loop settings, screen, the input latched
// before), each recorded frame's input goes to the latch and its step to the loop, and every
// state check and the end line are compared with the running match.
class ReplayPlayer {
 public:
  // Where the replay first disagreed with the running match.
  struct Difference {
    int64_t frame = 0;  // frames played (from 1)
    int64_t step = 0;   // physics steps of the recording by then
    double seconds = 0.0;  // recorded time played
    uint32_t parts = 0;     // bit per StateHash part that differs
    bool steps = false;     // the loop made another number of physics steps
    bool verdict = false;   // the match ended otherwise (end line only)
    int64_t agreedStep = -1;  // the last check that agreed (-1: none)
    // "positions, tiles", the differing parts by name.
    std::string PartNames() const;
    // One line for people: where and what.
    std::string Describe() const;
  };

  // Builds the game from the asset folder (or `source`, when set). Throws what HeadlessGame
  // throws for bad content or overrides the scene cannot take.
  ReplayPlayer(Replay replay, const std::string& assetFolder,
               std::shared_ptr<platform::AssetSource> source = nullptr);
  ReplayPlayer(const ReplayPlayer&) = delete;
  ReplayPlayer& operator=(const ReplayPlayer&) = delete;

  // Every frame played, or a difference found.
  bool Done() const { return finished_ || difference_.has_value(); }
  // Plays the next recorded frame and compares what was recorded after it.
  void Step();
  void PlayToEnd();
  // Plays frames until the recorded time played reaches `seconds` (or the recording ends).
  void PlayUntil(double seconds);

  // The recorded step of the next frame (0 when done).
  float NextStep() const { return Done() ? 0.0f : replay_.runs[run_].frame.delta; }
  int64_t FramesPlayed() const { return frames_; }
  double SecondsPlayed() const { return seconds_; }
  double TotalSeconds() const { return totalSeconds_; }
  const std::optional<Difference>& FirstDifference() const { return difference_; }
  // How the running match stands (after PlayToEnd: its verdict).
  MatchResult Result() const { return HeadlessGame::ReadResult(1); }
  const Replay& Recording() const { return replay_; }
  HeadlessGame& Game() { return *game_; }

 private:
  void Restore(HeadlessGame& game);
  void Compare(const StateHash::Parts& recorded, int64_t recordedStep);
  void CompareEnd();

  Replay replay_;
  ReplayInput input_;
  std::unique_ptr<HeadlessGame> game_;
  size_t run_ = 0;
  int64_t inRun_ = 0;
  size_t check_ = 0;
  int64_t frames_ = 0;
  int64_t steps_ = 0;
  int64_t agreedStep_ = -1;
  double seconds_ = 0.0;
  double totalSeconds_ = 0.0;
  bool finished_ = false;
  std::optional<Difference> difference_;
};

}  // namespace app
