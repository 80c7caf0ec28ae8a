/*
 * Looks straight down with repeated raycasts until one meets something that counts as ground. Each
 * ignored hit moves the start just below it and shortens the remaining reach, so the casts
 * together never look further than the caller asked.
 */
#include "game/characters/solid_below.h"

#include "platform/physics/components/collider.h"
#include "platform/physics/components/physics.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene_object.h"

namespace game {
namespace {

// Passing something that is ignored: the look goes on from just below it.
constexpr float kSkipStep = 0.01f;
// Four skips allow five casts; if the fifth hit is ignored too, the result is empty.
constexpr int kMaxSkips = 4;

uint32_t AllButUiLayers() {
  const int ui = platform::Layers::NameToLayer("UI");
  // A negative index means no such layer, and shifting by it would be undefined. Index 5, for
  // example, clears only bit 5.
  return ui >= 0 ? ~(1u << static_cast<uint32_t>(ui)) : platform::Layers::kAllLayers;
}

// Removed at the end of this frame, before it is drawn.
bool GoingAway(const platform::Transform& transform) {
  // Ancestors count too, since destroying a parent takes its children along.
  for (const platform::Transform* node = &transform; node; node = node->Parent()) {
    if (node->GetSceneObject().IsPendingDestroy()) return true;
  }
  return false;
}

bool PassesThrough(const platform::RaycastHit& hit, const platform::Transform& self) {
  const bool own = hit.transform && self.IsChildOf(*hit.transform);
  const bool trigger = hit.collider && hit.collider->isTrigger;
  return own || trigger || (hit.transform && GoingAway(*hit.transform));
}

}  // namespace

std::optional<float> SolidHeightBelow(const platform::Vec3& from, const platform::Transform& self,
                                      float reach) {
  const uint32_t mask = AllButUiLayers();
  platform::Vec3 origin = from;
  platform::RaycastHit hit;
  for (int attempt = 0; attempt <= kMaxSkips && reach > 0.0f; ++attempt) {
    if (!platform::Physics::Raycast(origin, platform::math::kDown, hit, reach, mask)) break;
    if (!PassesThrough(hit, self)) return hit.point.y;
    origin = hit.point + platform::math::kDown * kSkipStep;
    // With reach 5 and an ignored hit at distance 2, 2.99 is left for the next cast.
    reach -= hit.distance + kSkipStep;
  }
  return std::nullopt;
}

}  // namespace game
