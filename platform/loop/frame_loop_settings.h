#pragma once

#include <cstdint>

namespace platform {

// How the frame loop cuts game time into physics steps. The loop owns these values (Time only
// reports the step); assets/settings/loop.json gives the shipped ones.
struct FrameLoopSettings {
  // Below a millisecond a frame would take thousands of steps; above a quarter second the
  // collisions tunnel.
  static constexpr float kMinPhysicsStep = 0.001f;
  static constexpr float kMaxPhysicsStep = 0.25f;
  static constexpr int32_t kMaxStepsPerFrame = 64;

  float physicsStep = 0.02f;            // seconds of game time per physics step
  int32_t maxPhysicsStepsPerFrame = 8;  // a slow frame drops time rather than spiralling

  // Lists the fields with the bounds a file may give, for the field readers.
  template <typename Visitor>
  void Fields(Visitor& visit) {
    visit.VisitBounded("physicsStep", physicsStep, kMinPhysicsStep, kMaxPhysicsStep);
    visit.VisitBounded("maxPhysicsStepsPerFrame", maxPhysicsStepsPerFrame, 1, kMaxStepsPerFrame);
  }
};

}  // namespace platform
