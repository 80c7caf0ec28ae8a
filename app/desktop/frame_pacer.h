#pragma once

namespace app {

// Frame timing of the game window: each frame's step from a clock, a pause while the window is
// unfocused or minimised (the game time does not run on behind it), and the wait that holds the
// frame rate at its target when the display does not pace the frames itself.
class FramePacer {
 public:
  static constexpr int kDefaultFrameRate = 60;
  // A longer gap (a stall, a dragged window) counts as this much game time.
  static constexpr float kMaxFrameStep = 0.25f;

  // The target in frames per second: the game's own, or the default when it set none.
  static int EffectiveRate(int targetFrameRate) {
    return targetFrameRate > 0 ? targetFrameRate : kDefaultFrameRate;
  }

  void SetFocused(bool focused);
  void SetMinimized(bool minimized);
  bool Paused() const { return !focused_ || minimized_; }

  // The step of the frame starting at `nowSeconds`: the time since the last frame started, up
  // to kMaxFrameStep. The first frame, and the first after a pause, take one target frame.
  float BeginFrame(double nowSeconds, int targetFrameRate);
  // How long to wait at `nowSeconds`, after a frame's work, before the next frame may start.
  double WaitAfterFrame(double nowSeconds, int targetFrameRate) const;

 private:
  void Restart() { started_ = false; }

  double frameStart_ = 0.0;
  bool started_ = false;
  bool focused_ = true;
  bool minimized_ = false;
};

}  // namespace app
