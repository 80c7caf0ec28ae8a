/*
 * Feeds input set by code. Collect() folds at most one queued frame into the current state,
 * returns a copy and clears the since-latch flags, so a Tap() shows in a single collection. A
 * queued frame's values stay in force after the queue runs dry.
 */
#include "platform/input/scripted_input.h"

namespace platform {

RawInput ScriptedInput::Collect() {
  if (!queued_.empty()) {
    const Frame frame = queued_.front();
    queued_.pop_front();
    current_.pointer = frame.pointer;
    current_.pointerHeld = frame.pointerHeld;
    current_.keysHeld = frame.keysHeld;
    current_.stick = frame.stick;
  }
  RawInput collected = current_;
  current_.pointerPressedSinceLatch = false;
  current_.pointerReleasedSinceLatch = false;
  current_.keysPressedSinceLatch.fill(false);
  return collected;
}

void ScriptedInput::SetPointer(const Vec2& position, bool held) {
  current_.pointer = position;
  current_.pointerHeld = held;
}

void ScriptedInput::SetKey(Key key, bool held) { current_.keysHeld[static_cast<size_t>(key)] = held; }

// pointerHeld is left alone, so the two flags carry the whole tap.
void ScriptedInput::Tap(const Vec2& position) {
  current_.pointer = position;
  current_.pointerPressedSinceLatch = true;
  current_.pointerReleasedSinceLatch = true;
}

}  // namespace platform
