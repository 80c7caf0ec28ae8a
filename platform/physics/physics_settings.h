#pragma once

#include "platform/core/math.h"

namespace platform {

// World-wide settings of a PhysicsWorld.
struct PhysicsSettings {
  Vec3 gravity{0.0f, -9.81f, 0.0f};  // units per second squared, for bodies that use gravity
  bool raysHitTriggers = true;       // whether ray casts report trigger colliders
  float cellSize = 2.0f;             // broad-phase cell edge in units (grown for huge worlds)
  int maxBodySubsteps = 32;          // cap on the sub-steps of one body in one step
};

}  // namespace platform
