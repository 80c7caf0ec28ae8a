#pragma once

#include <string>
#include <unordered_set>

#include "platform/core/context_part.h"
#include "platform/core/engine_context.h"

namespace platform {

// The names an ended scene kept for its objects, held by the engine context so the next scene
// names its objects (the same few dozen names, match after match) without allocating.
struct LeftOverNames : ContextPart {
  static constexpr EngineContext::PartSlot kSlot = EngineContext::PartSlot::LeftOverNames;
  std::unordered_set<std::string> names;
};

}  // namespace platform
