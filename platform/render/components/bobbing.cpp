#include "platform/render/components/bobbing.h"

#include <cmath>

#include "platform/assets/field_visitor.h"
#include "platform/core/time.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace platform {
void Bobbing::Fields(FieldVisitor& visitor) {
  Field(visitor, "amplitude", amplitude);
  Field(visitor, "period", period);
  Field(visitor, "turnSpeed", turnSpeed);
}

void Bobbing::OnStart() {
  // The bob only moves what is drawn; a headless scene draws nothing, so it stops ticking.
  if (GetScene().Headless()) {
    SetEnabled(false);
    return;
  }
  basePosition_ = GetTransform().LocalPosition();
  baseAngles_ = GetTransform().LocalEulerAngles();
  startTime_ = Time::SceneTime();
  // A phase from where it stands, so a row of pickups does not bob in step.
  const Vec3 world = GetTransform().Position();
  phase_ = std::fmod(std::fabs(world.x * 1.7f + world.z * 2.3f), 6.2831853f);
}

void Bobbing::OnFrame() {
  const float t = static_cast<float>(Time::SceneTime() - startTime_);
  const float wave = period > 0.0f ? std::sin(t * 6.2831853f / period + phase_) : 0.0f;
  Transform& transform = GetTransform();
  // The sine is mapped from -1..1 to 0..1, so with amplitude 0.12 the object rises between 0 and
  // 0.12 above its base.
  transform.SetLocalPosition(basePosition_ + Vec3(0.0f, amplitude * (0.5f + 0.5f * wave), 0.0f));
  transform.SetLocalEulerAngles(baseAngles_ + Vec3(0.0f, std::fmod(t * turnSpeed, 360.0f), 0.0f));
}

}  // namespace platform
