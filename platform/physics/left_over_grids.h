#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/context_part.h"
#include "platform/core/engine_context.h"
#include "platform/physics/uniform_grid.h"

namespace platform {

// The cells of the broad-phase grids of a physics world that has ended, kept by the engine
// context so the next world (the next scene's) files its colliders into storage that already has
// its room.
struct LeftOverGrids : ContextPart {
  static constexpr EngineContext::PartSlot kSlot = EngineContext::PartSlot::LeftOverGrids;
  UniformGrid::Storage solidCells;
  UniformGrid::Storage triggerCells;
};

}  // namespace platform
