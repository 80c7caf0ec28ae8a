/*
 * Spends the window's time on recorded frames. Each shown frame reads the keys from the window's
 * input, lets Play step the player, then puts the window's input and screen size back.
 */
#include "app/replay/replay_playback.h"

#include "app/replay/replay_player.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"

namespace app {

using platform::Key;

ReplayPlayback::ReplayPlayback(ReplayPlayer& player, std::function<void()> onDone)
    : player_(player), onDone_(std::move(onDone)) {}

void ReplayPlayback::RunFrame(float wallStep) {
  platform::InputBackend* window = platform::Input::Backend();
  const int width = platform::Screen::Width();
  const int height = platform::Screen::Height();
  HandleKeys();
  Play(wallStep);
  // The player installs its own input and screen for its frames; the window draws with its own.
  platform::Input::SetBackend(window);
  platform::Screen::SetSize(width, height);
  if (player_.Done() && !reported_) {
    reported_ = true;
    if (onDone_) onDone_();
  }
}

void ReplayPlayback::HandleKeys() {
  platform::InputBackend* window = platform::Input::Backend();
  if (!window) return;
  const platform::RawInput keys = window->Collect();
  const auto pressed = [&keys](Key key) { return keys.keysPressedSinceLatch[static_cast<size_t>(key)]; };
  if (pressed(Key::Space)) paused_ = !paused_;
  if (pressed(Key::Right)) {
    paused_ = true;
    stepOnce_ = true;
  }
  if (pressed(Key::Up) && speed_ < kMaxSpeed) speed_ *= 2;
  if (pressed(Key::Down) && speed_ > 1) speed_ /= 2;
}

void ReplayPlayback::Play(float wallStep) {
  if (stepOnce_) {
    stepOnce_ = false;
    // A single step drops saved-up time, so resuming does not jump.
    budget_ = 0.0;
    player_.Step();
    return;
  }
  if (paused_) return;
  // At 2x, a shown frame of 0.016 s adds 0.032: one recorded frame of 0.02 s plays and 0.012
  // carries over.
  budget_ += static_cast<double>(wallStep) * speed_;
  for (int played = 0; !player_.Done() && budget_ + 1e-9 >= player_.NextStep(); ++played) {
    // Also ends a row of frames with step 0, which cost no budget.
    if (played == kMaxFramesPerShown) {
      budget_ = 0.0;
      break;
    }
    budget_ -= player_.NextStep();
    player_.Step();
  }
  if (player_.Done()) budget_ = 0.0;
}

}  // namespace app
