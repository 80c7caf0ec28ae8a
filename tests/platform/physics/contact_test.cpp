#include "platform/physics/contact.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/random.h"

namespace platform {
namespace {

constexpr float kApothem = 0.8660254037844386f;

PosedShape Posed(const Shape& shape, const Vec3& at, const Quat& rotation = math::Identity()) {
  return PosedShape::Make(shape, Pose{at, rotation});
}

struct CapsuleCase {
  const char* name;
  Vec3 capsuleAt;
  float separation;
  Vec3 normal;
};

// A capsule (height 2, radius 0.5: core from y − 0.5 to y + 0.5) against a unit hex prism whose
// top is at y = 0.
TEST(Contact, CapsuleAgainstHexPrismIsExact) {
  const PosedShape prism = Posed(Shape::HexPrism(1.0f, 1.0f), Vec3{0.0f, -0.5f, 0.0f});
  const float corner = 1.0f;
  const CapsuleCase cases[] = {
      {"resting on top", {0.2f, 1.0f, 0.1f}, 0.0f, {0.0f, 1.0f, 0.0f}},
      {"sunk into top", {0.2f, 0.9f, 0.1f}, -0.1f, {0.0f, 1.0f, 0.0f}},
      {"above top", {0.0f, 1.3f, 0.0f}, 0.3f, {0.0f, 1.0f, 0.0f}},
      {"beside flat side", {kApothem + 0.7f, 0.0f, 0.0f}, 0.2f, {1.0f, 0.0f, 0.0f}},
      {"pressing flat side", {kApothem + 0.4f, 0.0f, 0.0f}, -0.1f, {1.0f, 0.0f, 0.0f}},
      {"beside corner", {0.0f, 0.0f, corner + 0.6f}, 0.1f, {0.0f, 0.0f, 1.0f}},
      // Diagonally off the top rim: 0.3 out from the flat side and 0.4 above it.
      {"off the rim", {kApothem + 0.3f, 0.9f, 0.0f}, 0.0f, {0.6f, 0.8f, 0.0f}},
  };
  const Shape capsule = Shape::Capsule(2.0f, 0.5f);
  for (const CapsuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    Contact contact;
    ASSERT_TRUE(Contact::Find(Posed(capsule, c.capsuleAt), prism, 1.0f, contact));
    EXPECT_NEAR(contact.separation, c.separation, 1e-5f);
    EXPECT_NEAR(glm::length(contact.normal - glm::normalize(c.normal)), 0.0f, 1e-5f);
  }
  Contact contact;
  EXPECT_FALSE(Contact::Find(Posed(capsule, Vec3{0.0f, 3.0f, 0.0f}), prism, 1.0f, contact));
}

TEST(Contact, ZeroThickWallSeparatesByDistanceToItsPlane) {
  const PosedShape wall = Posed(Shape::Box(Vec3{10.0f, 20.0f, 0.0f}), Vec3{0.0f, 0.0f, 5.0f});
  const PosedShape sphere = Posed(Shape::Sphere(0.5f), Vec3{1.0f, 1.0f, 4.7f});
  Contact contact;
  ASSERT_TRUE(Contact::Find(sphere, wall, 0.0f, contact));
  EXPECT_NEAR(contact.separation, -0.2f, 1e-6f);
  EXPECT_NEAR(contact.normal.z, -1.0f, 1e-6f);
  EXPECT_NEAR(contact.point.z, 5.2f, 1e-6f);  // the sphere's deepest point, past the plane
}

// A box turned 90° about x is the same solid as an upright box with its y and z sizes swapped,
// but it goes through the tilted-box code. Both must agree.
TEST(Contact, TiltedBoxAgreesWithTheSameBoxUpright) {
  Random random(11);
  const Quat quarterTurn = math::FromEulerDegrees(Vec3{90.0f, 0.0f, 0.0f});
  int overlapping = 0;
  for (int i = 0; i < 500; ++i) {
    const Vec3 size{random.Range(0.0f, 2.0f), random.Range(0.2f, 2.0f), random.Range(0.2f, 2.0f)};
    const PosedShape tilted = Posed(Shape::Box(size), Vec3{0.0f}, quarterTurn);
    const PosedShape upright = Posed(Shape::Box(Vec3{size.x, size.z, size.y}), Vec3{0.0f});
    ASSERT_FALSE(tilted.upright);
    const Vec3 at{random.Range(-2.0f, 2.0f), random.Range(-2.0f, 2.0f), random.Range(-2.0f, 2.0f)};
    PosedShape mover;
    switch (i % 4) {
      case 0:
        mover = Posed(Shape::Sphere(random.Range(0.1f, 0.8f)), at);
        break;
      case 1:
        mover = Posed(Shape::Capsule(random.Range(0.5f, 3.0f), random.Range(0.1f, 0.5f)), at);
        break;
      case 2:
        mover = Posed(Shape::HexPrism(random.Range(0.2f, 1.0f), random.Range(0.2f, 1.0f)), at);
        break;
      default:
        mover = Posed(Shape::Box(Vec3{random.Range(0.2f, 1.0f)}), at,
                      math::FromEulerDegrees(Vec3{0.0f, random.Range(-90.0f, 90.0f), 0.0f}));
        break;
    }
    Contact viaTilted, viaUpright;
    const float reach = mover.IsRound() ? 0.5f : 0.0f;  // polytope pairs only answer overlaps
    const bool foundTilted = Contact::Find(mover, tilted, reach, viaTilted);
    const bool foundUpright = Contact::Find(mover, upright, reach, viaUpright);
    SCOPED_TRACE(i);
    if (std::abs(viaUpright.separation - reach) < 1e-3f) continue;  // on the fence
    ASSERT_EQ(foundTilted, foundUpright);
    if (!foundUpright) continue;
    EXPECT_NEAR(viaTilted.separation, viaUpright.separation, 1e-3f);
    if (viaUpright.separation < 0.0f) ++overlapping;
    // Ties between equally shallow exits may pick different normals; the depth must agree.
    if (mover.IsRound()) {
      EXPECT_GT(glm::dot(viaTilted.normal, viaUpright.normal), 0.99f);
    }
  }
  EXPECT_GT(overlapping, 30);  // the draws do reach the overlap code
}

TEST(Contact, PushingOutAlongTheNormalLeavesShapesTouching) {
  Random random(5);
  const PosedShape prism = Posed(Shape::HexPrism(1.0f, 1.0f), Vec3{0.0f});
  const PosedShape ramp = Posed(Shape::Box(Vec3{3.0f, 0.4f, 3.0f}), Vec3{4.0f, 0.0f, 0.0f},
                                math::FromEulerDegrees(Vec3{20.0f, 30.0f, 10.0f}));
  for (int i = 0; i < 300; ++i) {
    const PosedShape& other = (i % 2 == 0) ? prism : ramp;
    const Shape shape = (i % 3 == 0) ? Shape::Sphere(0.4f) : Shape::Capsule(1.6f, 0.3f);
    const Vec3 at = other.center + Vec3{random.Range(-1.5f, 1.5f), random.Range(-1.0f, 1.0f),
                                        random.Range(-1.5f, 1.5f)};
    Contact contact;
    if (!Contact::Find(Posed(shape, at), other, 0.0f, contact)) continue;
    SCOPED_TRACE(i);
    Contact after;
    const Vec3 freed = at - contact.normal * contact.separation;
    const bool still = Contact::Find(Posed(shape, freed), other, 1.0f, after);
    ASSERT_TRUE(still);
    EXPECT_NEAR(after.separation, 0.0f, 2e-4f);
  }
}

TEST(Contact, UprightPolytopesOverlapByTheirShallowestAxis) {
  // Two prisms side by side, overlapping by 0.1 across their facing flat sides.
  const PosedShape a = Posed(Shape::HexPrism(1.0f, 1.0f), Vec3{0.0f});
  const PosedShape b = Posed(Shape::HexPrism(1.0f, 1.0f), Vec3{2.0f * kApothem - 0.1f, 0.2f, 0.0f});
  Contact contact;
  ASSERT_TRUE(Contact::Find(b, a, 0.0f, contact));
  EXPECT_NEAR(contact.separation, -0.1f, 1e-5f);
  EXPECT_NEAR(contact.normal.x, 1.0f, 1e-6f);
  // A box sitting 0.05 deep on the prism's top comes out upward.
  const PosedShape box = Posed(Shape::Box(Vec3{0.5f, 0.5f, 0.5f}), Vec3{0.3f, 0.7f, 0.0f},
                               math::FromEulerDegrees(Vec3{0.0f, 17.0f, 0.0f}));
  ASSERT_TRUE(Contact::Find(box, a, 0.0f, contact));
  EXPECT_NEAR(contact.separation, -0.05f, 1e-5f);
  EXPECT_NEAR(contact.normal.y, 1.0f, 1e-6f);
  // Apart: no contact reported.
  EXPECT_FALSE(
      Contact::Find(Posed(Shape::Box(Vec3{0.5f}), Vec3{0.0f, 1.0f, 0.0f}), a, 0.0f, contact));
}

// The answer for a given reach is the full contact's separation held against that reach: a
// pair that is far apart in height may be turned away early, but never one that is in reach.
TEST(Contact, AnyReachAgreesWithTheFullContact) {
  Random random(17);
  const Shape shapes[] = {Shape::Sphere(0.45f), Shape::Capsule(1.6f, 0.4f),
                          Shape::HexPrismFromWidth(1.0f, 0.5f), Shape::Box(Vec3{0.6f, 0.3f, 0.9f})};
  const float reaches[] = {-1e-4f, 0.0f, 0.02f, 0.5f};
  const Quat turned = math::FromEulerDegrees(Vec3{0.0f, 25.0f, 0.0f});
  for (int i = 0; i < 2000; ++i) {
    SCOPED_TRACE(i);
    const Shape& a = shapes[random.Range(0, 4)];
    const Shape& b = shapes[random.Range(0, 4)];
    const PosedShape posedA = Posed(a, Vec3{random.Range(-1.2f, 1.2f), random.Range(-2.0f, 2.0f),
                                            random.Range(-1.2f, 1.2f)},
                                    turned);
    const PosedShape posedB = Posed(b, Vec3{0.0f});
    if (!posedA.IsRound() && !posedB.IsRound()) continue;  // polytope pairs only bound the gap
    Contact full;
    const bool inFullReach = Contact::Find(posedA, posedB, 100.0f, full);
    ASSERT_TRUE(inFullReach);  // everything lies well within 100 of the origin
    for (const float reach : reaches) {
      Contact contact;
      const bool found = Contact::Find(posedA, posedB, reach, contact);
      const bool expected =
          posedA.bounds.Inflated(std::max(reach, 0.0f)).Overlaps(posedB.bounds) &&
          full.separation < reach;
      ASSERT_EQ(found, expected) << "reach " << reach << ", separation " << full.separation;
      if (found) {
        EXPECT_EQ(contact.separation, full.separation);
      }
    }
  }
}

}  // namespace
}  // namespace platform
