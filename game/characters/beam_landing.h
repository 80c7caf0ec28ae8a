#pragma once

#include "platform/scene/transform.h"

namespace game {

// World height where the water falling from `beam` lands: the first solid thing straight below
// it that is not part of its own character, not a trigger and not removed at the end of this
// frame, at most WaterBeamEffect::kMaxLength down (that far when there is nothing). The jet
// stores it in its beam effects after everything has moved, so drawing casts no rays.
float BeamLandingHeight(const platform::Transform& beam);

}  // namespace game
