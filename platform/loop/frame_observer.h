#pragma once

namespace platform {

// Watches the frames of a FrameLoop without taking part in them (match recording): called right
// after the frame's input is latched and again when the frame's ticks and destroys are done,
// before a requested scene load.
class FrameObserver {
 public:
  virtual ~FrameObserver() = default;
  virtual void AfterLatch() = 0;
  virtual void AfterFrame() = 0;
};

}  // namespace platform
