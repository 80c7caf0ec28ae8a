#include "framework/input/camera_view.h"

#include <gtest/gtest.h>

#include <cstring>

#include "framework/input/virtual_stick.h"

namespace framework {
namespace {

using platform::Vec2;
using platform::Vec3;

bool SameBits(const Vec2& a, const Vec2& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// One CameraView through a sequence of camera directions: every answer must be the one a fresh
// rotation gives, so a kept view never outlives the direction it was built for.
TEST(CameraViewTest, TurnsLikeAFreshRotationWhateverTheDirectionBefore) {
  const Vec3 tilted = glm::normalize(Vec3(0.0f, -0.6f, 0.8f));
  const Vec3 sideways = glm::normalize(Vec3(0.7f, -0.4f, -0.2f));
  const Vec3 forwards[] = {
      tilted,
      tilted,                     // held: the kept view
      sideways,                   // turned
      tilted,                     // and back
      Vec3(0.0f, -0.6f, -0.8f),   // a sign of the same numbers
      Vec3(-0.0f, -0.6f, -0.8f),  // -0 against +0
      Vec3(0.0f, 1.0f, 0.0f),     // along world up
      Vec3(0.0f),                 // no direction at all
  };
  const Vec2 sticks[] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {0.3f, -0.7f}};
  CameraView view;
  for (size_t i = 0; i < std::size(forwards); ++i) {
    for (const Vec2& stick : sticks) {
      SCOPED_TRACE(testing::Message()
                   << "direction " << i << ", stick " << stick.x << ", " << stick.y);
      EXPECT_TRUE(SameBits(view.Turn(stick, forwards[i]),
                           VirtualStick::CameraRelative(stick, forwards[i])));
    }
  }
}

}  // namespace
}  // namespace framework
