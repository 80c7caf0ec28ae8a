#pragma once

#include <cstdint>

#include "platform/physics/collider_id.h"

namespace platform {

// A non-trigger collider started overlapping a trigger during the last step.
struct TriggerEvent {
  ColliderId trigger;
  ColliderId other;
  uint64_t triggerUserData = 0;
  uint64_t otherUserData = 0;
};

}  // namespace platform
