/*
 * Measures each step from one frame start to the next and forgets the last start whenever focus or
 * minimising changes.
 */
#include "app/desktop/frame_pacer.h"

#include <algorithm>

namespace app {

void FramePacer::SetFocused(bool focused) {
  // Repeated calls with the same state leave the timing alone.
  if (focused != focused_) Restart();
  focused_ = focused;
}

void FramePacer::SetMinimized(bool minimized) {
  if (minimized != minimized_) Restart();
  minimized_ = minimized;
}

float FramePacer::BeginFrame(double nowSeconds, int targetFrameRate) {
  const float oneFrame = 1.0f / static_cast<float>(EffectiveRate(targetFrameRate));
  float step = oneFrame;
  // The lower bound keeps a clock that steps back from giving a negative step.
  if (started_) step = static_cast<float>(std::clamp(nowSeconds - frameStart_, 0.0, static_cast<double>(kMaxFrameStep)));
  frameStart_ = nowSeconds;
  started_ = true;
  return step;
}

double FramePacer::WaitAfterFrame(double nowSeconds, int targetFrameRate) const {
  if (!started_) return 0.0;
  const double frameLength = 1.0 / static_cast<double>(EffectiveRate(targetFrameRate));
  return std::max(0.0, frameStart_ + frameLength - nowSeconds);
}

}  // namespace app
