#pragma once

#include "platform/render/components/blob_shadow.h"
#include "platform/scene/transform.h"

namespace game {

// World height of the first solid thing straight below `from` that is not part of `self`'s
// object, not a trigger and not removed at the end of this frame, at most BlobShadow::kReach
// down; -infinity when there is nothing (the shadow then falls on the sea).
float ShadowGroundHeight(const platform::Vec3& from, const platform::Transform& self);

// Stores on `shadow` the ground under its object's bottom. Called after each frame's moves by
// the object's own components, so drawing casts no rays.
void UpdateShadowGround(platform::BlobShadow& shadow);

}  // namespace game
