#pragma once

#include <optional>

#include "platform/scene/transform.h"

namespace game {

// World height of the first solid thing straight below `from`, at most `reach` down, that water
// and shadows fall on: not part of `self`'s object, not a trigger, not on the UI layer and not
// removed at the end of this frame (drawing happens after that). Nothing when there is none.
std::optional<float> SolidHeightBelow(const platform::Vec3& from, const platform::Transform& self,
                                      float reach);

}  // namespace game
