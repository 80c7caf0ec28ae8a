#pragma once

#include <deque>

#include "platform/input/input.h"

namespace platform {

// Input driven by code: tests and the autopilot set the pointer, keys and the controller's stick
// before each frame, or
// queue whole frames ahead. Edges (pressed / released) follow from the held states.
class ScriptedInput : public InputBackend {
 public:
  struct Frame {
    Vec2 pointer{0.0f};
    bool pointerHeld = false;
    std::array<bool, static_cast<size_t>(Key::Count)> keysHeld{};
    Vec2 stick{0.0f};
  };

  RawInput Collect() override;

  // Immediate state used when no queued frame is waiting.
  void SetPointer(const Vec2& position, bool held);
  void SetKey(Key key, bool held);
  // A game controller's left stick (x right, y up).
  void SetStick(const Vec2& stick) { current_.stick = stick; }
  // A press and release between two frames (seen as pressed and released in the next frame).
  void Tap(const Vec2& position);
  void Queue(const Frame& frame) { queued_.push_back(frame); }
  size_t QueuedFrames() const { return queued_.size(); }

 private:
  RawInput current_{};
  std::deque<Frame> queued_;
};

}  // namespace platform
