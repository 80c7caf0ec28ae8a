#pragma once

#include "platform/scene/transform.h"

namespace game {

// `point.Position()` worked out without the world matrices of the ancestors that place nothing
// (zero position, no rotation, unit scale: a character's record, model and jet nodes). Their
// local matrices are the identity, so a product with one gives back the other factor, and the
// one product with the nearest ancestor that does place something gives Position()'s value
// (zeros may come out with the other sign). Moved characters leave that whole chain dirty
// every frame; this rebuilds none of it.
platform::Vec3 PositionPastPlainAncestors(const platform::Transform& point);

}  // namespace game
