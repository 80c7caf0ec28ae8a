#pragma once

#include "platform/core/context_part.h"
#include "platform/core/engine_context.h"
#include "platform/core/math.h"
#include "platform/scene/chunked_pool.h"

namespace platform {

// The derived world values of transforms, kept apart from the transforms: a big board's
// transforms are mostly never read as matrices, and those that are need the local matrix kept
// only when a moving parent rebuilds them. Held by the engine context so that a later scene
// takes the entries an earlier one gave back.
struct TransformCaches : ContextPart {
  static constexpr EngineContext::PartSlot kSlot = EngineContext::PartSlot::TransformCaches;

  struct World {
    Mat4 localToWorld{1.0f};
    Quat rotation = math::Identity();
    // translate * rotate * scale of the local values, kept while they stay the same.
    Mat4* localMatrix = nullptr;
  };

  static TransformCaches& Current() { return EngineContext::Current().Part<TransformCaches>(); }

  ChunkedPool<World> worlds;
  ChunkedPool<Mat4> localMatrices;
};

}  // namespace platform
