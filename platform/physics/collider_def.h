#pragma once

#include <cstdint>

#include "platform/physics/pose.h"
#include "platform/physics/shape.h"

namespace platform {

// Everything needed to create a collider. The world keeps a copy; change it through the
// world's setters.
struct ColliderDef {
  Shape shape;
  Pose pose;
  int layer = 0;                         // 0..31, matched against query and collision masks
  uint32_t collisionMask = 0xFFFFFFFFu;  // layers that stop it when it moves; for a trigger,
                                         // the layers whose colliders it reports
  uint32_t tag = 0;                      // owner-chosen tag id, carried for the owner
  bool isTrigger = false;                // triggers report overlaps and never block movement
  bool enabled = true;                   // disabled colliders take part in nothing
  uint64_t userData = 0;                 // owner's handle, handed back with every hit and event
};

}  // namespace platform
