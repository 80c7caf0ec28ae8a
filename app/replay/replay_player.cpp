/*
 * Replays a recording by putting the game into its recorded start and then running the real frame
 * loop with recorded input and steps. Step advances through runs and checks together, hashing the
 * state wherever a check was recorded and once more at the end. The first difference stops playing
 * for good, so later ones are never reported. Input, screen and pause are shared with whoever else
 * uses the platform, so Step sets them again before each frame.
 */
#include "app/replay/replay_player.h"

#include <cstdio>

#include "framework/levels/game_levels_controller.h"
#include "platform/core/random.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

namespace app {

std::string ReplayPlayer::Difference::PartNames() const {
  std::string names;
  const auto add = [&names](const char* name) {
    if (!names.empty()) names += ", ";
    names += name;
  };
  for (int part = 0; part < StateHash::kPartCount; ++part) {
    // Bit n stands for part n: a value of 5 names parts 0 and 2.
    if (parts & (1u << part)) add(StateHash::PartName(part));
  }
  if (steps) add("physics step count");
  if (verdict) add("verdict");
  return names;
}

std::string ReplayPlayer::Difference::Describe() const {
  char where[160];
  std::snprintf(where, sizeof where, "the state differs at physics step %lld (frame %lld, %.2f s)",
                static_cast<long long>(step), static_cast<long long>(frame), seconds);
  std::string text = std::string(where) + ": " + PartNames();
  text += agreedStep >= 0 ? "; it still agreed at step " + std::to_string(agreedStep)
                          : "; no earlier check agreed";
  return text;
}

ReplayPlayer::ReplayPlayer(Replay replay, const std::string& assetFolder,
                           std::shared_ptr<platform::AssetSource> source)
    : replay_(std::move(replay)) {
  for (const Replay::Run& run : replay_.runs) {
    totalSeconds_ += static_cast<double>(run.frame.delta) * static_cast<double>(run.count);
  }
  HeadlessGame::Setup setup;
  setup.assetFolder = assetFolder;
  setup.source = std::move(source);
  setup.overrides = replay_.header.overrides;
  setup.seed = replay_.header.seed;
  setup.loop = replay_.header.loop;
  // Restore takes the game as a parameter because game_ stays empty until make_unique returns.
  setup.beforeLoad = [this](HeadlessGame& game) { Restore(game); };
  game_ = std::make_unique<HeadlessGame>(setup);
  // With no frames Step would have no run to read, so the end line is compared right away.
  finished_ = replay_.runs.empty();
  if (finished_) CompareEnd();
}

void ReplayPlayer::Restore(HeadlessGame& game) {
  const Replay::Header& h = replay_.header;
  platform::PreferencesStore& preferences = game.Preferences();
  preferences.SetInt(framework::GameLevelsController::kLevelIndexKey, h.levelIndex);
  preferences.SetInt(framework::GameLevelsController::kShownLevelKey, h.shownLevel);
  platform::Random::Shared().SetState(h.random);
  platform::Screen::SetSize(h.screenWidth, h.screenHeight);
  platform::TimeState& time = platform::Time::Mutable();
  time.frameCount = h.frameCount;
  time.timeScale = h.timeScale;
  // The latch before the match decides the first frame's presses and releases.
  game.Loop().SetInputLatch(nullptr);
  // The reset comes before the recorded back end is installed, and the recorded input is set
  // before Latch, which would otherwise hand over an empty one.
  platform::Input::Reset();
  platform::Input::SetBackend(&input_);
  input_.Set(h.input);
  platform::Input::Latch();
}

void ReplayPlayer::Step() {
  if (Done()) return;
  const Replay::Run& run = replay_.runs[run_];
  input_.Set(run.frame.input);
  platform::Screen::SetSize(run.frame.screenWidth, run.frame.screenHeight);
  platform::Input::SetBackend(&input_);
  platform::Time::SetPaused(run.frame.paused);
  game_->Loop().RunFrame(run.frame.delta);
  ++frames_;
  seconds_ += run.frame.delta;
  steps_ += game_->Loop().PhysicsStepsLastFrame();
  // A run with count 3 is played three times before run_ moves on.
  if (++inRun_ >= run.count) {
    inRun_ = 0;
    ++run_;
  }
  // Only the next check is looked at, so checks must be in rising frame order without repeats; one
  // that was passed over would block all after it.
  if (check_ < replay_.checks.size() && replay_.checks[check_].frame == frames_) {
    const Replay::Check& check = replay_.checks[check_++];
    Compare(check.parts, check.step);
    if (!difference_) agreedStep_ = check.step;
  }
  // Skipped when the check on the last frame already differed, since CompareEnd could overwrite
  // that difference.
  if (!difference_ && run_ >= replay_.runs.size()) {
    finished_ = true;
    CompareEnd();
  }
}

// Replaces difference_ when anything differs and leaves it alone otherwise, so it is called only
// while none is set.
void ReplayPlayer::Compare(const StateHash::Parts& recorded, int64_t recordedStep) {
  const StateHash::Parts now = StateHash::Compute();
  Difference difference;
  for (int part = 0; part < StateHash::kPartCount; ++part) {
    if (now[static_cast<size_t>(part)] != recorded[static_cast<size_t>(part)]) difference.parts |= 1u << part;
  }
  difference.steps = steps_ != recordedStep;
  if (difference.parts == 0 && !difference.steps) return;
  difference.frame = frames_;
  difference.step = recordedStep;
  difference.seconds = seconds_;
  difference.agreedStep = agreedStep_;
  difference_ = difference;
}

void ReplayPlayer::CompareEnd() {
  Compare(replay_.end.parts, replay_.end.steps);
  const bool verdictDiffers = Result().verdict != replay_.end.verdict;
  if (!verdictDiffers) return;
  // The verdict joins a state difference already found at the end, or makes one of its own when
  // all hashes and steps agree.
  if (!difference_) {
    Difference difference;
    difference.frame = frames_;
    difference.step = replay_.end.steps;
    difference.seconds = seconds_;
    difference.agreedStep = agreedStep_;
    difference_ = difference;
  }
  difference_->verdict = true;
}

void ReplayPlayer::PlayToEnd() {
  while (!Done()) Step();
}

// The tolerance absorbs rounding: fifty steps of 0.02f add up to slightly less than 1, and without
// it a 51st frame would be played to reach 1 s.
void ReplayPlayer::PlayUntil(double seconds) {
  while (!Done() && seconds_ + 1e-6 < seconds) Step();
}

}  // namespace app
