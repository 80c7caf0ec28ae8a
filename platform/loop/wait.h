#pragma once

#include <cstdint>

namespace platform {

// Names one running routine; checked for staleness like every other engine handle.
struct RoutineHandle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0: no routine
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

// What a routine waits for before its next step.
struct Wait {
  enum class Kind : uint8_t { NextFrame, NextPhysicsStep, Seconds, Routine };

  Kind kind = Kind::NextFrame;
  float seconds = 0.0f;
  RoutineHandle routine{};

  static Wait NextFrame() { return {Kind::NextFrame, 0.0f, {}}; }
  static Wait NextPhysicsStep() { return {Kind::NextPhysicsStep, 0.0f, {}}; }
  // Scaled game time.
  static Wait Seconds(float s) { return {Kind::Seconds, s, {}}; }
  // Until another routine has ended (at once if it is not running).
  static Wait For(RoutineHandle other) { return {Kind::Routine, 0.0f, other}; }
};

}  // namespace platform
