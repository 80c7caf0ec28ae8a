/*
 * Keeps the enabled cameras of the current engine context in a list and converts between world
 * space and screen pixels. Enabling appends a camera and disabling removes it, and the main camera
 * is picked from that list. World to screen goes through the view and projection matrices; screen
 * to world rebuilds a ray from the field of view and aspect instead of inverting them.
 */
#include "platform/render/components/camera.h"

#include <algorithm>
#include <vector>

#include "platform/assets/field_visitor.h"
#include "platform/core/context_part.h"
#include "platform/core/engine_context.h"
#include "platform/core/screen.h"
#include "platform/scene/scene_object.h"

namespace platform {
namespace {

// The enabled cameras of the current engine context, in enabling order.
struct EnabledCameraList final : ContextPart {
  static constexpr EngineContext::PartSlot kSlot = EngineContext::PartSlot::Cameras;
  std::vector<Camera*> cameras;
};

std::vector<Camera*>& EnabledCameras() { return EngineContext::Current().Part<EnabledCameraList>().cameras; }

}  // namespace

template <>
struct EnumTraits<Camera::ClearMode> {
  static EnumInfo Info() {
    static const EnumEntry entries[] = {{"Skybox", 0}, {"SolidColor", 1}};
    return {entries, 2};
  }
};

void Camera::Fields(FieldVisitor& visitor) {
  Field(visitor, "clearFlags", clearFlags);
  Field(visitor, "backgroundColor", backgroundColor);
  Field(visitor, "fieldOfView", fieldOfView);
  Field(visitor, "nearClip", nearClip);
  Field(visitor, "farClip", farClip);
}

void Camera::OnEnable() { EnabledCameras().push_back(this); }

void Camera::OnDisable() {
  auto& cameras = EnabledCameras();
  cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

// Untagged cameras only serve as a fallback, and the result is nullptr when no live camera is
// enabled.
Camera* Camera::Main() {
  Camera* first = nullptr;
  for (Camera* camera : EnabledCameras()) {
    if (!camera->IsAlive()) continue;
    if (camera->GetSceneObject().CompareTag("MainCamera")) return camera;
    if (!first) first = camera;
  }
  return first;
}

float Camera::Aspect() const {
  // At least one pixel each way, so a zero-sized screen gives a ratio of 1 instead of dividing by
  // zero.
  const float height = static_cast<float>(std::max(1, Screen::Height()));
  return static_cast<float>(std::max(1, Screen::Width())) / height;
}

Mat4 Camera::ViewMatrix() const {
  // Camera space looks along -z with +x right; our transforms look along +z with +x right, so the
  // view flips z (a reflection) after undoing the camera's pose.
  const Transform& transform = GetTransform();
  const Mat4 worldToCamera = glm::inverse(glm::translate(Mat4(1.0f), transform.Position()) *
                                          glm::mat4_cast(transform.Rotation()));
  // A point 5 units straight ahead has z = 5 once the pose is undone and -5 after the flip.
  return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * worldToCamera;
}

Mat4 Camera::ProjectionMatrix() const {
  return glm::perspective(fieldOfView * kDegToRad, Aspect(), nearClip, farClip);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
  const Vec4 clip = ProjectionMatrix() * view;
  // w is zero for a point in the camera's own plane; the tiny value keeps the division finite.
  const float w = clip.w != 0.0f ? clip.w : 1e-6f;
  const Vec3 ndc = Vec3(clip) / w;
  // Maps -1..1 to 0..width and 0..height; z is positive in front of the camera and negative behind
  // it.
  return Vec3((ndc.x * 0.5f + 0.5f) * static_cast<float>(Screen::Width()),
              (ndc.y * 0.5f + 0.5f) * static_cast<float>(Screen::Height()), -view.z);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  const Ray ray = ScreenPointToRay(Vec2(screen));
  // z is the distance along the view axis, not along the ray.
  const float alongAxis = glm::dot(ray.direction, GetTransform().Forward());
  // A ray 60 degrees off the axis has alongAxis 0.5, so depth 10 needs 20 units along it.
  return ray.origin + ray.direction * (alongAxis > 1e-6f ? screen.z / alongAxis : screen.z);
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
  const float width = static_cast<float>(std::max(1, Screen::Width()));
  const float height = static_cast<float>(std::max(1, Screen::Height()));
  const float ndcX = screen.x / width * 2.0f - 1.0f;
  const float ndcY = screen.y / height * 2.0f - 1.0f;
  const float tanHalf = std::tan(fieldOfView * kDegToRad * 0.5f);
  // On the plane one unit ahead, a 60 degree view reaches tan(30) = 0.577 up at the top edge, and
  // that times the aspect sideways.
  const Vec3 local(ndcX * tanHalf * Aspect(), ndcY * tanHalf, 1.0f);
  const Transform& transform = GetTransform();
  Ray ray;
  ray.origin = transform.Position();
  ray.direction = glm::normalize(transform.Rotation() * local);
  return ray;
}

}  // namespace platform
