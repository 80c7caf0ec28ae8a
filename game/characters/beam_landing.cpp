/*
 * Searches downward from a beam's position for the height at which its water ends.
 */
#include "game/characters/beam_landing.h"

#include "game/characters/solid_below.h"
#include "platform/render/components/water_beam_effect.h"

namespace game {

float BeamLandingHeight(const platform::Transform& beam) {
  const platform::Vec3 from = beam.Position();
  constexpr float kReach = platform::WaterBeamEffect::kMaxLength;
  // An empty result becomes the lowest point in reach, so callers always get a height.
  return SolidHeightBelow(from, beam, kReach).value_or(from.y - kReach);
}

}  // namespace game
