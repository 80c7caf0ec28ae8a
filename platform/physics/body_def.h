#pragma once

#include "platform/core/math.h"

namespace platform {

// Settings of a rigid body attached to a collider.
struct BodyDef {
  Vec3 velocity{0.0f};       // units per second
  bool useGravity = true;    // accelerate by the world's gravity each step
  bool isKinematic = false;  // moved only by its owner: no integration, no collision response
};

}  // namespace platform
