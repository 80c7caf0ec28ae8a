/*
 * Checks that moving a posed shape gives the very bits that building it at the target gives. Each
 * shape is made at one position, moved to another with its rotation kept, and set beside a fresh
 * one made there. The comparison covers the placed geometry as well as the plain fields, so a
 * value left behind by the move shows up as a mismatch.
 */
#include "platform/physics/posed_shape.h"

#include <gtest/gtest.h>

#include <cstring>

namespace platform {
namespace {

// memcmp tells 0.0f from -0.0f, which == calls equal, and finds a NaN equal to its own copy. It
// reads all sizeof(T) bytes, so T must have no padding.
template <typename T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Everything the queries read of a posed shape, compared bit for bit (signed zeros included).
void ExpectSameBits(const PosedShape& moved, const PosedShape& made) {
  EXPECT_TRUE(SameBits(moved.center, made.center));
  EXPECT_TRUE(SameBits(moved.bounds.min, made.bounds.min));
  EXPECT_TRUE(SameBits(moved.bounds.max, made.bounds.max));
  EXPECT_TRUE(SameBits(moved.seamTolerance, made.seamTolerance));
  EXPECT_TRUE(SameBits(moved.radius, made.radius));
  EXPECT_TRUE(SameBits(moved.coreHalfHeight, made.coreHalfHeight));
  EXPECT_EQ(moved.upright, made.upright);
  // Counts are asserted before each loop so that no index runs past the shorter shape. A failed
  // ASSERT leaves only this helper; the caller goes on to its next target.
  ASSERT_EQ(moved.VertexCount(), made.VertexCount());
  for (int i = 0; i < made.VertexCount(); ++i) {
    EXPECT_TRUE(SameBits(moved.Vertex(i), made.Vertex(i))) << i;
  }
  ASSERT_EQ(moved.cornerCount, made.cornerCount);
  for (int i = 0; i < made.cornerCount; ++i) EXPECT_TRUE(SameBits(moved.Corner(i), made.Corner(i))) << i;
  ASSERT_EQ(moved.axisCount, made.axisCount);
  for (int i = 0; i < made.axisCount; ++i) {
    EXPECT_TRUE(SameBits(moved.Axis(i), made.Axis(i))) << i;
    EXPECT_TRUE(SameBits(moved.Half(i), made.Half(i))) << i;
  }
}

// Moving a shape must give exactly what making it at the new place gives: moved colliders,
// capsules and bodies are re-placed this way, and any bit of difference would change play.
TEST(PosedShape, MoveToMatchesMakeBitForBit) {
  const Quat tilted = math::FromEulerDegrees(Vec3{20.0f, 35.0f, -10.0f});
  const Quat turned = math::FromEulerDegrees(Vec3{0.0f, 33.0f, 0.0f});
  struct Case {
    const char* name;
    Shape shape;
    Quat rotation;
  };
  const Case cases[] = {
      {"sphere", Shape::Sphere(0.45f), math::Identity()},
      {"capsule", Shape::Capsule(1.6f, 0.4f), tilted},
      {"flat capsule", Shape::Capsule(0.8f, 0.4f), math::Identity()},
      {"upright box", Shape::Box(Vec3{0.6f, 0.3f, 1.2f}), turned},
      {"tilted box", Shape::Box(Vec3{0.6f, 0.3f, 1.2f}), tilted},
      {"thin wall", Shape::Box(Vec3{10.0f, 20.0f, 0.0f}), math::Identity()},
      {"hex prism", Shape::HexPrismFromWidth(1.0f, 0.5f), turned},
  };
  const Vec3 from{1.25f, 0.8f, -3.5f};
  // The first two targets differ only in the signs of their zeros. Near 1e4 neighbouring floats
  // are about 0.001 apart, so sums taken in another order can round differently there.
  const Vec3 targets[] = {Vec3{0.0f}, Vec3{-0.0f, 0.0f, -0.0f}, Vec3{37.1f, -0.25f, 1e4f},
                          Vec3{-1e-7f, 2.0f, 0.3f}};
  for (const Case& c : cases) {
    for (const Vec3& to : targets) {
      SCOPED_TRACE(c.name);
      PosedShape moved = PosedShape::Make(c.shape, Pose{from, c.rotation});
      moved.MoveTo(c.shape, Pose{to, c.rotation});
      ExpectSameBits(moved, PosedShape::Make(c.shape, Pose{to, c.rotation}));
    }
  }
}

}  // namespace
}  // namespace platform
