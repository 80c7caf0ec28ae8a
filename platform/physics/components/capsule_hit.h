#pragma once

#include "platform/core/math.h"

namespace platform {

class Collider;

// One contact of a moving character capsule, reported to the moving object's components.
struct CapsuleHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  Collider* collider = nullptr;
  Vec3 moveDirection{0.0f};
  float moveLength = 0.0f;
};

}  // namespace platform
