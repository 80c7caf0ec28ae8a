/*
 * Builds the view and projection matrices once from a camera description and a picture size, then
 * answers conversions between world and pixels from those stored results. Projecting goes through
 * the combined matrix, and unprojecting through its inverse. The inputs are clamped first so that
 * the inverse exists. An object is a snapshot: when the camera moves or the picture is resized, a
 * new one must be built.
 */
#include "platform/render/camera_matrices.h"

#include <algorithm>

#include "platform/render/render_frame.h"

namespace platform {

CameraMatrices::CameraMatrices(const CameraView& camera, int width, int height)
    : position_(camera.position),
      forward_(camera.rotation * math::kForward),
      width_(static_cast<float>(std::max(width, 1))),
      height_(static_cast<float>(std::max(height, 1))) {
  aspect_ = width_ / height_;
  const Mat4 cameraToWorld = glm::translate(Mat4(1.0f), camera.position) * glm::mat4_cast(camera.rotation);
  // A point 5 units ahead of an unrotated camera at the origin ends up at z = -5 here, the side
  // glm::perspective treats as visible.
  view_ = glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
  const float nearPlane = std::max(camera.nearPlane, 1e-4f);
  // Equal planes would divide by zero in the projection. With near 0.1 and far 0.05, far becomes
  // 0.1001.
  const float farPlane = std::max(camera.farPlane, nearPlane * 1.001f);
  const float fov = std::clamp(camera.verticalFovDegrees, 1.0f, 179.0f) * kDegToRad;
  projection_ = glm::perspective(fov, aspect_, nearPlane, farPlane);
  viewProjection_ = projection_ * view_;
  inverseViewProjection_ = glm::inverse(viewProjection_);
}

Vec3 CameraMatrices::WorldToScreenPoint(const Vec3& world) const {
  const Vec4 clip = viewProjection_ * Vec4(world, 1.0f);
  const float depth = glm::dot(world - position_, forward_);
  // w is zero for points in the plane through the camera across its view axis, where no pixel
  // exists, so x and y are just 0.
  if (std::abs(clip.w) < 1e-12f) return {0.0f, 0.0f, depth};
  const Vec2 ndc = Vec2(clip) / clip.w;
  return {(ndc.x + 1.0f) * 0.5f * width_, (ndc.y + 1.0f) * 0.5f * height_, depth};
}

WorldRay CameraMatrices::ScreenPointToRay(const Vec2& screen) const {
  const Vec2 ndc(screen.x / width_ * 2.0f - 1.0f, screen.y / height_ * 2.0f - 1.0f);
  const Vec4 nearPoint = inverseViewProjection_ * Vec4(ndc, -1.0f, 1.0f);
  const Vec4 farPoint = inverseViewProjection_ * Vec4(ndc, 1.0f, 1.0f);
  const Vec3 origin = Vec3(nearPoint) / nearPoint.w;
  const Vec3 target = Vec3(farPoint) / farPoint.w;
  return {origin, glm::normalize(target - origin)};
}

Vec3 CameraMatrices::ScreenToWorldPoint(const Vec3& screen) const {
  const WorldRay ray = ScreenPointToRay(Vec2(screen));
  // The ray leaves from the near plane; walk until the depth along the view axis is screen.z.
  const float along = glm::dot(ray.direction, forward_);
  const float startDepth = glm::dot(ray.origin - position_, forward_);
  // A ray nearly square to the view axis would never reach the depth. Otherwise, with screen.z 10,
  // start depth 0.1 and along 0.5, the step is 19.8 units.
  if (along < 1e-6f) return ray.origin;
  return ray.origin + ray.direction * ((screen.z - startDepth) / along);
}

}  // namespace platform
