#pragma once

#include <functional>

namespace app {

class ReplayPlayer;

// Plays a replay in the game window at the recorded speed: each shown frame plays the recorded
// frames its time covers. Space pauses and resumes, the right arrow plays one frame (and
// pauses), the up and down arrows switch between 1x, 2x and 4x.
class ReplayPlayback {
 public:
  static constexpr int kMaxFramesPerShown = 16;  // a slow window drops time, it does not spiral
  static constexpr int kMaxSpeed = 4;

  // `onDone` is called once, when the last frame was played or a difference found.
  ReplayPlayback(ReplayPlayer& player, std::function<void()> onDone);

  // One shown frame of `wallStep` seconds (DesktopOptions::runFrame).
  void RunFrame(float wallStep);

  bool Paused() const { return paused_; }
  int Speed() const { return speed_; }

 private:
  void HandleKeys();
  void Play(float wallStep);

  ReplayPlayer& player_;
  std::function<void()> onDone_;
  double budget_ = 0.0;
  int speed_ = 1;
  bool paused_ = false;
  bool stepOnce_ = false;
  bool reported_ = false;
};

}  // namespace app
