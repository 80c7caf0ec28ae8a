/*
 * Checks the conversions between world and screen against points whose place in the picture is
 * known beforehand. Each test builds a CameraMatrices from a position and a rotation for a 400 ×
 * 800 picture, then projects points, turns them back or shoots rays through them. Screen x and y
 * are pixels and z is the depth along the view axis, which the way back needs.
 */
#include <gtest/gtest.h>

#include "platform/render/camera_matrices.h"
#include "platform/render/render_frame.h"

namespace platform {
namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 800;

CameraView CameraAt(const Vec3& position, const Quat& rotation) {
  CameraView view;
  view.position = position;
  view.rotation = rotation;
  view.verticalFovDegrees = 60.0f;
  return view;
}

// Screen pixels start at the bottom-left; the engine looks along +z with +x to the right.
TEST(CameraMatrices, WorldAxesLandOnTheExpectedSideOfTheScreen) {
  struct Case {
    const char* name;
    Quat rotation;
    Vec3 point;
    int sideX;  // −1 left half, 0 centre, +1 right half
    int sideY;  // −1 lower half, 0 centre, +1 upper half
  };
  // A turn of 90° about up carries the view direction from +z to +x and the right-hand side from
  // +x to −z, hence the two turned cases.
  const Case cases[] = {
      {"ahead", math::Identity(), {0, 0, 10}, 0, 0},
      {"right", math::Identity(), {2, 0, 10}, 1, 0},
      {"up", math::Identity(), {0, 2, 10}, 0, 1},
      {"turned right: +x is ahead", math::AngleAxis(90.0f, math::kUp), {10, 0, 0}, 0, 0},
      {"turned right: -z is to the right", math::AngleAxis(90.0f, math::kUp), {10, 0, -2}, 1, 0},
      {"pitched down: the ground ahead is above centre", math::AngleAxis(45.0f, math::kRight), {0, -10, 12}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CameraMatrices camera(CameraAt(Vec3(0.0f), c.rotation), kWidth, kHeight);
    const Vec3 screen = camera.WorldToScreenPoint(c.point);
    // Less than half a pixel from the middle counts as centred, which absorbs rounding in the
    // rotations.
    const auto side = [](float value, float middle) { return std::abs(value - middle) < 0.5f ? 0 : (value > middle ? 1 : -1); };
    EXPECT_EQ(side(screen.x, kWidth / 2.0f), c.sideX);
    EXPECT_EQ(side(screen.y, kHeight / 2.0f), c.sideY);
    EXPECT_GT(screen.z, 0.0f);
  }
}

TEST(CameraMatrices, ScreenDepthIsTheDistanceAlongTheViewAxis) {
  const CameraMatrices camera(CameraAt(Vec3(1, 2, 3), math::Identity()), kWidth, kHeight);
  EXPECT_NEAR(camera.WorldToScreenPoint(Vec3(1, 2, 13)).z, 10.0f, 1e-4f);
  // Shifted by 2 in x and y, the point is √108 ≈ 10.39 away from the camera, yet its depth is
  // still 13 − 3 = 10.
  EXPECT_NEAR(camera.WorldToScreenPoint(Vec3(3, 0, 13)).z, 10.0f, 1e-4f);
  // Behind the camera the depth turns negative: −5 − 3 = −8.
  EXPECT_LT(camera.WorldToScreenPoint(Vec3(1, 2, -5)).z, 0.0f);
}

TEST(CameraMatrices, ScreenAndWorldConversionsInvertEachOther) {
  const CameraView view = CameraAt(Vec3(6, 9, -7.5f), math::LookRotation(Vec3(0, -9, 9.5f)));
  const CameraMatrices camera(view, kWidth, kHeight);
  for (const Vec3& world : {Vec3(6, 0, 2), Vec3(0, 0, 0), Vec3(11, 0.5f, 9), Vec3(3, 2, -1)}) {
    const Vec3 screen = camera.WorldToScreenPoint(world);
    const Vec3 back = camera.ScreenToWorldPoint(screen);
    EXPECT_NEAR(glm::distance(back, world), 0.0f, 2e-3f);
    const WorldRay ray = camera.ScreenPointToRay(Vec2(screen));
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // The ray passes through the point.
    const Vec3 toPoint = world - ray.origin;
    // With a unit direction the cross product's length is the point's distance from the ray. The
    // tolerance grows with the distance to the point, as an angular error would.
    EXPECT_NEAR(glm::length(glm::cross(toPoint, ray.direction)), 0.0f, 2e-3f * glm::length(toPoint));
  }
}

TEST(CameraMatrices, ViewKeepsTheFieldOfViewVertical) {
  // A point at the top edge of the view: 30° above the axis for a 60° field of view.
  const CameraMatrices camera(CameraAt(Vec3(0.0f), math::Identity()), kWidth, kHeight);
  // tan 30° × 10 ≈ 5.77 units up at depth 10, which must land on row 800, the top edge, even
  // though the picture is narrower than it is high.
  const float edge = std::tan(30.0f * kDegToRad) * 10.0f;
  EXPECT_NEAR(camera.WorldToScreenPoint(Vec3(0, edge, 10)).y, static_cast<float>(kHeight), 0.05f);
  EXPECT_NEAR(camera.Aspect(), 0.5f, 1e-6f);
}

}  // namespace
}  // namespace platform
