#pragma once

#include "platform/core/math.h"

namespace platform {

struct CameraView;

// A ray in world space.
struct WorldRay {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

// View and projection of a CameraView for a picture of a given size, and conversions between
// world points and screen pixels. Screen pixels start at the bottom-left corner, y up.
class CameraMatrices {
 public:
  CameraMatrices(const CameraView& camera, int width, int height);

  // World → GL eye space (looking down −z). The engine's world looks along +z with +x to the
  // right, so the z axis is mirrored here; that turns the triangles' winding on screen, which
  // the back end accounts for.
  const Mat4& View() const { return view_; }
  const Mat4& Projection() const { return projection_; }
  const Mat4& ViewProjection() const { return viewProjection_; }
  float Aspect() const { return aspect_; }

  // Pixel position (x, y) and, as z, the distance in front of the camera along its view axis.
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // The ray from the near plane through a pixel (z of `screen` is ignored).
  WorldRay ScreenPointToRay(const Vec2& screen) const;
  // The world point at distance `screen.z` in front of the camera under pixel (x, y).
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;

 private:
  Mat4 view_{1.0f};
  Mat4 projection_{1.0f};
  Mat4 viewProjection_{1.0f};
  Mat4 inverseViewProjection_{1.0f};
  Vec3 position_{0.0f};
  Vec3 forward_{0.0f, 0.0f, 1.0f};
  float width_ = 1.0f;
  float height_ = 1.0f;
  float aspect_ = 1.0f;
};

}  // namespace platform
