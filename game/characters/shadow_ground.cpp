#include "game/characters/shadow_ground.h"

#include <limits>

#include "platform/physics/components/collider.h"
#include "platform/physics/components/physics.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene_object.h"

namespace game {
namespace {

// Passing something the shadow ignores: the look goes on from just below it.
constexpr float kSkipStep = 0.01f;
constexpr int kMaxSkips = 4;

// Shadows fall onto anything but the UI layer.
uint32_t ShadowLayerMask() {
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

bool ShadowPassesThrough(const platform::RaycastHit& hit, const platform::Transform& self) {
  const bool own = hit.transform && self.IsChildOf(*hit.transform);
  const bool trigger = hit.collider && hit.collider->isTrigger;
  return own || trigger || (hit.transform && GoingAway(*hit.transform));
}

}  // namespace

float ShadowGroundHeight(const platform::Vec3& from, const platform::Transform& self) {
  const uint32_t mask = ShadowLayerMask();
  float reach = platform::BlobShadow::kReach;
  platform::Vec3 origin = from;
  platform::RaycastHit hit;
  for (int attempt = 0; attempt <= kMaxSkips && reach > 0.0f; ++attempt) {
    if (!platform::Physics::Raycast(origin, platform::math::kDown, hit, reach, mask)) break;
    if (!ShadowPassesThrough(hit, self)) return hit.point.y;
    origin = hit.point + platform::math::kDown * kSkipStep;
    reach -= hit.distance + kSkipStep;
  }
  return -std::numeric_limits<float>::infinity();
}

void UpdateShadowGround(platform::BlobShadow& shadow) {
  const platform::Transform& transform = shadow.GetTransform();
  const platform::Vec3 bottom =
      transform.Position() + platform::Vec3(0.0f, shadow.heightOffset, 0.0f);
  shadow.groundHeight = ShadowGroundHeight(bottom, transform);
}

}  // namespace game
