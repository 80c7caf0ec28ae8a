/*
 * Drives PhysicsWorld directly through collider ids, covering id lifetime, input checks, setters,
 * body poses, repeatability and capsule movement against walls. Each test builds its own world, so
 * no state passes between them. Rejected calls are expected to throw std::invalid_argument and
 * leave the world as it was. The longer simulations run on the shared test board, with tile tops
 * at y = 0.
 */
#include "platform/physics/physics_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tests/platform/physics/physics_test_board.h"

namespace platform {
namespace {

ColliderDef SphereAt(const Vec3& at) {
  ColliderDef def;
  def.shape = Shape::Sphere(0.5f);
  def.pose.position = at;
  return def;
}

TEST(PhysicsWorld, StaleAndNullIdsAreRejected) {
  PhysicsWorld world;
  const ColliderId first = world.CreateCollider(SphereAt(Vec3{0.0f}));
  EXPECT_TRUE(world.IsValid(first));
  EXPECT_FALSE(world.IsValid(ColliderId{}));
  EXPECT_THROW(world.Get(ColliderId{}), std::invalid_argument);

  world.DestroyCollider(first);
  EXPECT_FALSE(world.IsValid(first));
  EXPECT_EQ(world.ColliderCount(), 0u);
  // The new collider takes over the freed slot, so both ids have the same index and must differ in
  // some other part. It stands at x = 3, out of the way of the last ray, which could only hit the
  // destroyed sphere at x = 0.
  const ColliderId second = world.CreateCollider(SphereAt(Vec3{3.0f}));
  EXPECT_EQ(second.index, first.index);
  EXPECT_NE(second, first);
  // Every call through the old id fails instead of reaching the new collider.
  EXPECT_THROW(world.Get(first), std::invalid_argument);
  EXPECT_THROW(world.SetPosition(first, Vec3{1.0f}), std::invalid_argument);
  EXPECT_THROW(world.SetEnabled(first, false), std::invalid_argument);
  EXPECT_THROW(world.AddBody(first), std::invalid_argument);
  EXPECT_THROW(world.DestroyCollider(first), std::invalid_argument);
  EXPECT_EQ(world.Get(second).pose.position, Vec3(3.0f));
  // The destroyed collider is gone from queries too.
  EXPECT_FALSE(world.Raycast(Vec3{0.0f, 5.0f, 0.0f}, math::kDown));
}

TEST(PhysicsWorld, RejectsInputThatWouldCorruptIt) {
  PhysicsWorld world;
  ColliderDef bad = SphereAt(Vec3{NAN, 0.0f, 0.0f});
  EXPECT_THROW(world.CreateCollider(bad), std::invalid_argument);
  // Starting again from a valid definition leaves one bad value per case, so an earlier fault
  // cannot be what makes the next call throw.
  bad = SphereAt(Vec3{0.0f});
  // Layer masks have 32 bits, one per layer, so 31 is the highest layer a query could name.
  bad.layer = 32;
  EXPECT_THROW(world.CreateCollider(bad), std::invalid_argument);
  bad = SphereAt(Vec3{0.0f});
  // Negative sizes are refused, while a size of zero is valid and is used for thin walls and
  // floors.
  bad.shape = Shape::Box(Vec3{1.0f, -1.0f, 1.0f});
  EXPECT_THROW(world.CreateCollider(bad), std::invalid_argument);
  bad.shape = Shape::Capsule(2.0f, INFINITY);
  EXPECT_THROW(world.CreateCollider(bad), std::invalid_argument);
  bad = SphereAt(Vec3{0.0f});
  // A quaternion of length zero has no direction to normalise.
  bad.pose.rotation = Quat(0.0f, 0.0f, 0.0f, 0.0f);
  EXPECT_THROW(world.CreateCollider(bad), std::invalid_argument);
  // None of the refused definitions may leave a collider behind.
  EXPECT_EQ(world.ColliderCount(), 0u);

  const ColliderId ok = world.CreateCollider(SphereAt(Vec3{0.0f}));
  EXPECT_THROW(world.SetPosition(ok, Vec3{0.0f, INFINITY, 0.0f}), std::invalid_argument);
  EXPECT_THROW(world.SetLayer(ok, -1), std::invalid_argument);
  EXPECT_THROW(world.Raycast(Vec3{NAN}, math::kDown), std::invalid_argument);
  EXPECT_THROW(world.Raycast(Vec3{0.0f}, math::kDown, -1.0f), std::invalid_argument);
  EXPECT_THROW(world.Step(NAN), std::invalid_argument);
  EXPECT_THROW(world.Step(-0.02f), std::invalid_argument);
  // The collider kept its last good state.
  EXPECT_EQ(world.Get(ok).pose.position, Vec3(0.0f));
}

TEST(PhysicsWorld, SettersChangeWhatQueriesSee) {
  PhysicsWorld world;
  const ColliderId id = world.CreateCollider(SphereAt(Vec3{0.0f}));
  world.SetShape(id, Shape::Box(Vec3{4.0f, 0.0f, 4.0f}));  // a zero-thick floor
  world.SetLayer(id, 3);
  world.SetUserData(id, 42);
  world.SetTag(id, 7);
  EXPECT_EQ(world.Get(id).tag, 7u);
  // The floor reaches 2 from its centre on x and z, so a ray at 1.9 is just inside the edge. The
  // mask holds only the bit for layer 3, so a hit also proves that SetLayer took effect.
  auto hit = world.Raycast(Vec3{1.9f, 5.0f, 1.9f}, math::kDown, PhysicsWorld::kInfinity, 1u << 3);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->userData, 42u);
  EXPECT_NEAR(hit->distance, 5.0f, 1e-6f);
  world.SetPose(id, Pose{Vec3{10.0f, 0.0f, 0.0f}, math::FromEulerDegrees(Vec3{0.0f, 45.0f, 0.0f})});
  EXPECT_FALSE(world.Raycast(Vec3{1.9f, 5.0f, 1.9f}, math::kDown));
  EXPECT_TRUE(
      world.Raycast(Vec3{10.0f + 2.8f, 5.0f, 0.0f}, math::kDown));  // the corner now points along x
  // Half the diagonal of a 4 by 4 square is 2 * sqrt(2), about 2.83. The bounds must widen to that
  // from the unturned 2, which is also why the ray at 2.8 from the centre hits.
  const Aabb bounds = world.Bounds(id);
  EXPECT_NEAR(bounds.max.x, 10.0f + 2.0f * std::sqrt(2.0f), 1e-5f);
}

// A body placed again and again with the rotation it was last given keeps that rotation's
// normalised form without working it out anew; a new rotation is normalised, and a bad position
// is turned away either way.
TEST(PhysicsWorld, BodyPosesStayNormalisedAndChecked) {
  PhysicsWorld world;
  ColliderDef def;
  def.shape = Shape::Box(Vec3{1.0f});
  const ColliderId id = world.CreateCollider(def);
  world.AddBody(id);
  const Quat turned = math::FromEulerDegrees(Vec3{0.0f, 30.0f, 0.0f});
  const Quat tilted = math::FromEulerDegrees(Vec3{20.0f, 0.0f, 10.0f});
  struct Place {
    Vec3 at;
    Quat given;  // not unit length
    Quat expected;
  };
  const Place places[] = {
      {Vec3{1.0f, 0.0f, 0.0f}, turned * 3.0f, turned},
      {Vec3{2.0f, 0.0f, 0.0f}, turned * 3.0f, turned},  // the same rotation again
      {Vec3{3.0f, 0.0f, 0.0f}, tilted * 0.5f, tilted},
      {Vec3{4.0f, 0.0f, 0.0f}, turned * 3.0f, turned},  // back to the first
  };
  for (const Place& place : places) {
    // The scaled rotations, three times or half unit length, must be accepted and stored at unit
    // length.
    world.SetPose(id, Pose{place.at, place.given});
    const Pose& pose = world.Get(id).pose;
    EXPECT_EQ(pose.position, place.at);
    const Quat q = place.given;
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Compares bits, not values within a tolerance: a pose that reuses the earlier result must
    // match a fresh division by the length exactly.
    EXPECT_EQ(std::memcmp(&pose.rotation, &static_cast<const Quat&>(q / length), sizeof(Quat)), 0);
    // Guards against reuse of the wrong rotation; a stale one would give a dot product below 1.
    EXPECT_NEAR(glm::dot(pose.rotation, place.expected), 1.0f, 1e-6f);
    // The rotation just given, with a position that is not finite: rejected, nothing changed.
    EXPECT_THROW(world.SetPose(id, Pose{Vec3{NAN, 0.0f, 0.0f}, place.given}),
                 std::invalid_argument);
    EXPECT_EQ(world.Get(id).pose.position, place.at);
  }
}

// Two worlds fed the same calls end in bit-identical states.
TEST(PhysicsWorld, SameCallsGiveIdenticalResults) {
  // Builds everything from scratch on each call, so the two runs have only their inputs in common.
  // The results go out as a flat list: the player, the eight bodies, then the event count.
  const auto run = [](std::vector<Vec3>& out) {
    PhysicsWorld world;
    physics_test::BuildBoard(world, 12, true);
    ColliderDef capsule;
    capsule.shape = Shape::Capsule(2.0f, 0.5f);
    capsule.pose.position = Vec3{3.0f, 1.0f, 3.0f};
    const ColliderId player = world.CreateCollider(capsule);
    std::vector<ColliderId> bodies;
    for (int i = 0; i < 8; ++i) {
      ColliderDef def;
      def.shape = (i % 2) ? Shape::Sphere(0.4f) : Shape::Box(Vec3{0.5f});
      def.pose.position = Vec3{1.0f + i, 3.0f + 0.3f * i, 2.0f + 0.5f * i};
      bodies.push_back(world.CreateCollider(def));
      BodyDef body;
      body.velocity = Vec3{1.5f - 0.4f * i, 0.0f, 0.7f * i - 2.0f};
      world.AddBody(bodies.back(), body);
    }
    size_t events = 0;
    for (int step = 0; step < 300; ++step) {
      const float angle = 0.05f * static_cast<float>(step);
      // The heading turns by 0.05 radians a step, 15 in all, so the capsule circles more than
      // twice while the bodies fall and move around it.
      world.MoveCapsule(player, Vec3{std::cos(angle) * 0.22f, -0.098f, std::sin(angle) * 0.22f});
      events += world.Step(0.02f).size();
    }
    out.push_back(world.Get(player).pose.position);
    for (ColliderId id : bodies) out.push_back(world.Get(id).pose.position);
    // Packs the event total into a Vec3 so that the same loop can compare it with the positions.
    out.push_back(Vec3{static_cast<float>(events)});
  };
  std::vector<Vec3> first, second;
  run(first);
  run(second);
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    // Stricter than ==: even 0 and -0 count as different here.
    EXPECT_EQ(std::memcmp(&first[i], &second[i], sizeof(Vec3)), 0) << i;
  }
}

TEST(PhysicsWorld, BoardWallsKeepTheCapsuleOnTheBoard) {
  PhysicsWorld world;
  const auto board = physics_test::BuildBoard(world, 10, true);
  ColliderDef capsule;
  capsule.shape = Shape::Capsule(2.0f, 0.5f);
  // Half of the height of 2 is 1, so the capsule starts standing on the tile tops at y = 0.
  capsule.pose.position = Vec3{5.0f, 1.0f, 4.0f};
  const ColliderId player = world.CreateCollider(capsule);
  const Vec3 directions[] = {
      {1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}};
  for (const Vec3& direction : directions) {
    // Goes back to the middle, so each direction is tested without the drift of the one before.
    // The 200 steps of 0.22 ask for 44 units, far more than the board's width of 10.
    world.SetPosition(player, Vec3{5.0f, 1.0f, 4.0f});
    for (int step = 0; step < 200; ++step)
      world.MoveCapsule(player, direction * 0.22f + Vec3{0.0f, -0.098f, 0.0f});
    const Vec3 at = world.Get(player).pose.position;
    // Each limit is a wall's plane moved inward by the radius of 0.5. For ten unit tiles the left
    // wall is at -0.5 and the right at 10 - 0.8 = 9.2, so x must stay between 0 and 8.7, give or
    // take 0.001.
    EXPECT_GE(at.x, -0.5f + 0.5f - 1e-3f);
    EXPECT_LE(at.x, 9.2f - 0.5f + 1e-3f);
    EXPECT_GE(at.z, 0.0f + 0.5f - 1e-3f);
    EXPECT_LE(at.z, 10 * game::kRowPitch - 0.5f - 0.5f + 1e-3f);
    EXPECT_NEAR(at.y, 1.0f, 1e-3f);  // still on the tiles
  }
  (void)board;
}

}  // namespace
}  // namespace platform
