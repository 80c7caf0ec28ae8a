#pragma once

#include "platform/core/math.h"
#include "platform/physics/posed_shape.h"

namespace platform {

// How two shapes touch: the gap between their surfaces along `normal`.
struct Contact {
  float separation = 0.0f;  // surface gap in units; negative = overlap depth
  Vec3 normal{0.0f, 1.0f,
              0.0f};  // unit, from b toward a: moving a by −separation · normal frees it
  Vec3 point{0.0f};   // on a's surface, where it touches b

  // Finds the contact between a and b if their surfaces are closer than maxSeparation.
  //
  // Round shapes against anything give the exact closest points or the exact overlap depth.
  // Two polytopes (box or prism pairs) give the exact overlap depth when they overlap; when
  // apart they give a lower bound of the gap, so ask for them with maxSeparation ≤ 0.
  static bool Find(const PosedShape& a, const PosedShape& b, float maxSeparation, Contact& out);
};

}  // namespace platform
