#pragma once

#include "platform/input/input.h"

namespace platform {

// What every event-driven input back end keeps between two latches: the pointer and keys as
// they are now, and the presses and releases that happened since the last Collect().
class RawInputRecorder {
 public:
  void Press(const Vec2& position) {
    state_.pointer = position;
    if (!state_.pointerHeld) state_.pointerPressedSinceLatch = true;
    state_.pointerHeld = true;
  }
  void Release(const Vec2& position) {
    state_.pointer = position;
    if (state_.pointerHeld) state_.pointerReleasedSinceLatch = true;
    state_.pointerHeld = false;
  }
  void Move(const Vec2& position) { state_.pointer = position; }
  // A controller's stick, already shaped (dead zone applied), y up.
  void SetStick(const Vec2& stick) { state_.stick = stick; }
  // Auto-repeat is not a new press.
  void KeyChange(Key key, bool down, bool repeat) {
    const auto index = static_cast<size_t>(key);
    if (down && !repeat && !state_.keysHeld[index]) state_.keysPressedSinceLatch[index] = true;
    state_.keysHeld[index] = down;
  }
  // Lets go of the pointer (as a release), every key and the stick.
  void ReleaseAll() {
    if (state_.pointerHeld) Release(state_.pointer);
    state_.keysHeld.fill(false);
    state_.stick = Vec2(0.0f);
  }
  // Hands over the state and clears the "since latch" flags.
  RawInput Collect() {
    RawInput collected = state_;
    state_.pointerPressedSinceLatch = false;
    state_.pointerReleasedSinceLatch = false;
    state_.keysPressedSinceLatch.fill(false);
    return collected;
  }

 private:
  RawInput state_{};
};

}  // namespace platform
