/*
 * Eases the camera toward a followed point, one axis at a time. OnStart measures how far the
 * camera stands from its sources, unless that difference was set beforehand, and OnLateFrame adds
 * it and the offsets to the sources' current position to get each goal. Both find their sources
 * through Source, so the difference and the goal refer to the same transforms as long as the
 * targets stay unchanged.
 */
#include "game/presentation/camera_follow.h"

#include "platform/core/time.h"
#include "platform/scene/scene.h"

namespace game {

void CameraFollow::Fields(platform::FieldVisitor& visitor) {
  using platform::Field;
  Field(visitor, "targetByAxis", targetByAxis);
  Field(visitor, "target", target);
  Field(visitor, "targetX", targetX);
  Field(visitor, "targetY", targetY);
  Field(visitor, "targetZ", targetZ);
  Field(visitor, "smoothTime", smoothTime);
  Field(visitor, "freezeX", freezeX);
  Field(visitor, "freezeY", freezeY);
  Field(visitor, "freezeZ", freezeZ);
  Field(visitor, "offsetX", offsetX);
  Field(visitor, "offsetY", offsetY);
  Field(visitor, "offsetZ", offsetZ);
  Field(visitor, "overrideStart", overrideStart);
  Field(visitor, "initialDifference", initialDifference);
}

// Takes effect only while targetByAxis is on, and does not measure initialDifference again, so the
// difference from the old sources still applies to the new ones.
void CameraFollow::SetTargets(platform::Transform* x, platform::Transform* y,
                              platform::Transform* z) {
  targetX = x;
  targetY = y;
  targetZ = z;
}

const platform::Transform* CameraFollow::Source(int axis) const {
  if (!targetByAxis) return target.Live();
  const platform::Ref<platform::Transform>& source = axis == 0 ? targetX : axis == 1 ? targetY : targetZ;
  return source.Live();
}

void CameraFollow::OnStart() {
  if (overrideStart) return;
  const platform::Vec3 camera = GetTransform().Position();
  platform::Vec3 followed = camera;  // a missing source measures no difference on its axis
  for (int axis = 0; axis < 3; ++axis) {
    if (const platform::Transform* source = Source(axis)) followed[axis] = source->Position()[axis];
  }
  // With the camera at height 10 and the source at 2, the vertical difference is 8; a source that
  // later rises to 3 gives a goal of 11 before the offset.
  initialDifference = camera - followed;
}

void CameraFollow::OnLateFrame() {
  // Only drawing reads where the camera stands (steering reads its turn, which this leaves alone),
  // and a headless scene draws nothing.
  if (GetScene().Headless()) {
    StopTicking(Tick::LateFrame);
    return;
  }
  if (!target) return;
  const float dt = platform::Time::DeltaTime();
  const platform::Vec3 offset(offsetX, offsetY, offsetZ);
  const bool frozen[3] = {freezeX, freezeY, freezeZ};
  platform::Vec3 position = GetTransform().Position();
  for (int axis = 0; axis < 3; ++axis) {
    const platform::Transform* source = Source(axis);
    if (frozen[axis] || !source) continue;  // a frozen axis keeps its coordinate and rate state
    const float goal = source->Position()[axis] + initialDifference[axis] + offset[axis];
    // SmoothDamp reads and updates this axis's velocity, which has to survive from frame to frame
    // for the motion to stay smooth.
    position[axis] =
        platform::math::SmoothDamp(position[axis], goal, velocity[axis], smoothTime[axis], dt);
  }
  GetTransform().SetPosition(position);
}

}  // namespace game
