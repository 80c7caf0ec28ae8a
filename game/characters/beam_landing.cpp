#include "game/characters/beam_landing.h"

#include "platform/physics/components/collider.h"
#include "platform/physics/components/physics.h"
#include "platform/render/components/water_beam_effect.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene_object.h"

namespace game {
namespace {

// Passing something the water ignores: the look goes on from just below it.
constexpr float kSkipStep = 0.01f;
constexpr int kMaxSkips = 4;

// The water falls onto anything but the UI layer.
uint32_t BeamLayerMask() {
  const int ui = platform::Layers::NameToLayer("UI");
  return ui >= 0 ? ~(1u << static_cast<uint32_t>(ui)) : platform::Layers::kAllLayers;
}

// Removed at the end of this frame, before it is drawn.
bool GoingAway(const platform::Transform& transform) {
  for (const platform::Transform* node = &transform; node; node = node->Parent()) {
    if (node->GetSceneObject().IsPendingDestroy()) return true;
  }
  return false;
}

bool WaterPassesThrough(const platform::RaycastHit& hit, const platform::Transform& beam) {
  const bool own = hit.transform && beam.IsChildOf(*hit.transform);
  const bool trigger = hit.collider && hit.collider->isTrigger;
  return own || trigger || (hit.transform && GoingAway(*hit.transform));
}

}  // namespace

float BeamLandingHeight(const platform::Transform& beam) {
  const platform::Vec3 from = beam.Position();
  const uint32_t mask = BeamLayerMask();
  float reach = platform::WaterBeamEffect::kMaxLength;
  platform::Vec3 origin = from;
  platform::RaycastHit hit;
  for (int attempt = 0; attempt <= kMaxSkips && reach > 0.0f; ++attempt) {
    if (!platform::Physics::Raycast(origin, platform::math::kDown, hit, reach, mask)) break;
    if (!WaterPassesThrough(hit, beam)) return hit.point.y;
    origin = hit.point + platform::math::kDown * kSkipStep;
    reach -= hit.distance + kSkipStep;
  }
  return from.y - platform::WaterBeamEffect::kMaxLength;
}

}  // namespace game
