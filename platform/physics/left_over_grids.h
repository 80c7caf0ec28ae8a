#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/context_part.h"
#include "platform/core/engine_context.h"

namespace platform {

// The cell lists of the broad-phase grids of a physics world that has ended, kept by the engine
// context so the next world (the next scene's) files its colliders into lists that already have
// their room.
struct LeftOverGrids : ContextPart {
  static constexpr EngineContext::PartSlot kSlot = EngineContext::PartSlot::LeftOverGrids;
  std::vector<std::vector<uint32_t>> solidCells;
  std::vector<std::vector<uint32_t>> triggerCells;
};

}  // namespace platform
