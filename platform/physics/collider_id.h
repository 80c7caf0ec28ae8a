#pragma once

#include <cstdint>

namespace platform {

// Names one collider of a PhysicsWorld. Destroying the collider bumps its slot's generation, so
// an id taken earlier is rejected instead of reaching whatever reuses the slot.
struct ColliderId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live collider

  bool IsNull() const { return generation == 0; }
  friend bool operator==(const ColliderId&, const ColliderId&) = default;
  friend bool operator<(const ColliderId& a, const ColliderId& b) {
    return a.index != b.index ? a.index < b.index : a.generation < b.generation;
  }
};

}  // namespace platform
