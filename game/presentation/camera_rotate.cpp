/*
 * Turns an object by speed times the frame time each frame, so the rate does not depend on the
 * frame rate.
 */
#include "game/presentation/camera_rotate.h"

#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/scene/transform.h"

namespace game {

void CameraRotate::Fields(platform::FieldVisitor& visitor) { platform::Field(visitor, "speed", speed); }

void CameraRotate::OnFrame() {
  platform::Transform& transform = GetTransform();
  const float degrees = speed * platform::Time::DeltaTime();
  // Multiplying on the right applies the turn about the object's own axis.
  transform.SetLocalRotation(transform.LocalRotation() *
                             platform::math::AngleAxis(degrees, platform::math::kUp));
}

}  // namespace game
