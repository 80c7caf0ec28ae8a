#pragma once

#include <memory>
#include <vector>

#include "platform/core/context_part.h"
#include "platform/core/engine_context.h"
#include "platform/scene/recycled_copy.h"

namespace platform {

// Storage of template copies left over when a scene ended, kept by the engine context so the
// next scene's spawn pools build into it (a match after the first one allocates no gallon).
struct LeftOverCopies : ContextPart {
  static constexpr EngineContext::PartSlot kSlot = EngineContext::PartSlot::LeftOverCopies;
  std::vector<std::unique_ptr<PooledCopy>> copies;
};

}  // namespace platform
