#pragma once

#include "platform/core/color.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace platform {

struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A perspective camera looking along its transform's +z. Screen points are in pixels with the
// origin at the bottom left; z of a screen point is the distance along the view direction.
class Camera : public Component {
 public:
  enum class ClearMode { Skybox = 0, SolidColor = 1 };

  static constexpr const char* kTypeName = "Camera";

  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;
  void OnEnable() override;
  void OnDisable() override;

  // The first enabled camera tagged "MainCamera", else the first enabled camera.
  static Camera* Main();

  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Ray ScreenPointToRay(const Vec2& screen) const;
  Mat4 ViewMatrix() const;        // world to camera space (camera looks along -z there)
  Mat4 ProjectionMatrix() const;  // OpenGL clip space
  float Aspect() const;

  ClearMode clearFlags = ClearMode::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
};

}  // namespace platform
