#pragma once

#include <deque>

#include "platform/input/input.h"

namespace platform {

// Input driven by code: tests and the autopilot set the pointer and keys before each frame, or
// queue whole frames ahead. Edges (pressed / released) follow from the held states.
class ScriptedInput : public InputBackend {
 public:
  struct Frame {
    Vec2 pointer{0.0f};
    bool pointerHeld = false;
    std::array<bool, static_cast<size_t>(Key::Count)> keysHeld{};
  };

  RawInput Collect() override;

  // Immediate state used when no queued frame is waiting.
  void SetPointer(const Vec2& position, bool held);
  void SetKey(Key key, bool held);
  // A press and release between two frames (seen as pressed and released in the next frame).
  void Tap(const Vec2& position);
  void Queue(const Frame& frame) { queued_.push_back(frame); }
  size_t QueuedFrames() const { return queued_.size(); }

 private:
  RawInput current_{};
  std::deque<Frame> queued_;
};

}  // namespace platform
