#pragma once

#include <array>
#include <vector>

#include "platform/core/context_part.h"
#include "platform/core/engine_context.h"

namespace platform {

class Component;

// The emptied tick lists of an ended scene, held by the engine context so the next scene's lists
// start with the room the last one grew them to: a match whose first gallon joins them does not
// grow them again.
struct LeftOverTickLists : ContextPart {
  static constexpr EngineContext::PartSlot kSlot = EngineContext::PartSlot::LeftOverTickLists;
  std::array<std::vector<Component*>, 3> lists;  // physics step, frame, late frame
};

}  // namespace platform
