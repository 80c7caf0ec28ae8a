/*
 * Tests how the physics world moves colliders that carry a body. Each test places fixed geometry
 * and one or more bodies, advances the world in steps, and then reads back poses and velocities.
 * The expected figures follow from the shapes' sizes and the time stepped. Besides falling,
 * sliding and resting, the tests cover bodies placed by their owner, blockers that come to a
 * resting body, removal, and calls that must be refused.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/physics/physics_world.h"
#include "tests/platform/physics/physics_test_board.h"

namespace platform {
namespace {

using physics_test::BuildBoard;

// Fifty steps make one unit of time; at a gravity of 9.81 a step adds about 0.196 to the falling
// speed.
constexpr float kStep = 0.02f;

// The collider has to exist before a body can be attached to it; the one id then serves for both.
ColliderId AddBody(PhysicsWorld& world, const Shape& shape, const Vec3& at,
                   const BodyDef& body = BodyDef{}) {
  ColliderDef def;
  def.shape = shape;
  def.pose.position = at;
  const ColliderId id = world.CreateCollider(def);
  world.AddBody(id, body);
  return id;
}

struct RestCase {
  const char* name;
  Shape shape;
  float restCentreY;  // tile tops are at 0
};

TEST(RigidBody, FallsOntoABoardOfPrismsAndRests) {
  // The rest height is half the shape's height over tile tops at 0: the radius 0.4 for the sphere,
  // 1.6 / 2 for the capsule, 0.5 / 2 for the box.
  const RestCase cases[] = {
      {"sphere", Shape::Sphere(0.4f), 0.4f},
      {"capsule", Shape::Capsule(1.6f, 0.3f), 0.8f},
      {"box", Shape::Box(Vec3{0.6f, 0.5f, 0.6f}), 0.25f},
  };
  for (const RestCase& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    BuildBoard(world, 6);
    const ColliderId body = AddBody(world, c.shape, Vec3{2.3f, 6.0f, 2.1f});
    // 200 steps are 4 units of time, while the fall from y = 6 takes little more than 1, so the
    // body has long landed. Unchanged x and z show that contact with the tiles does not push it
    // sideways.
    for (int step = 0; step < 200; ++step) world.Step(kStep);
    const Vec3 landed = world.Get(body).pose.position;
    EXPECT_NEAR(landed.y, c.restCentreY, 1e-3f);
    EXPECT_NEAR(landed.x, 2.3f, 1e-4f);
    EXPECT_NEAR(landed.z, 2.1f, 1e-4f);
    EXPECT_NEAR(world.GetBody(body).velocity.y, 0.0f, 0.25f);  // at most one step of gravity
    // And it stays there.
    for (int step = 0; step < 100; ++step) world.Step(kStep);
    EXPECT_NEAR(world.Get(body).pose.position.y, c.restCentreY, 1e-3f);
  }
}

// The sphere is 0.6 across and the tile 0.02 thick, yet a step covers 3 units. Checking only the
// end of each step would see it near y = 2 and then near −1, with no overlap in between, so the
// path itself must be tested. The tile's top is at 0.01, which puts the resting centre at 0.31.
TEST(RigidBody, FastFallDoesNotTunnelThroughAThinTile) {
  PhysicsWorld world;
  ColliderDef tile;
  tile.shape = Shape::HexPrism(1.0f, 0.02f);
  world.CreateCollider(tile);
  BodyDef fast;
  fast.velocity = Vec3{0.0f, -150.0f, 0.0f};  // 3 units per step
  const ColliderId body = AddBody(world, Shape::Sphere(0.3f), Vec3{0.0f, 20.0f, 0.0f}, fast);
  for (int step = 0; step < 30; ++step) world.Step(kStep);
  EXPECT_NEAR(world.Get(body).pose.position.y, 0.31f, 1e-3f);
}

// The sphere meets the wall plane z = 0 when its centre is at −0.5. From then on only the velocity
// into the wall is lost: after 50 steps, one unit of time, x has still advanced by the full 2.
TEST(RigidBody, SlidesAlongAWallAndKeepsItsSpeedAlongIt) {
  PhysicsWorld world;
  ColliderDef wall;
  wall.shape = Shape::Box(Vec3{40.0f, 20.0f, 0.0f});
  world.CreateCollider(wall);
  BodyDef def;
  def.useGravity = false;
  def.velocity = Vec3{2.0f, 0.0f, 3.0f};
  const ColliderId body = AddBody(world, Shape::Sphere(0.5f), Vec3{0.0f, 1.0f, -1.0f}, def);
  for (int step = 0; step < 50; ++step) world.Step(kStep);
  const Vec3 at = world.Get(body).pose.position;
  EXPECT_NEAR(at.z, -0.5f, 1e-3f);
  EXPECT_NEAR(at.x, 2.0f, 1e-3f);
  EXPECT_NEAR(world.GetBody(body).velocity.z, 0.0f, 1e-5f);
  EXPECT_NEAR(world.GetBody(body).velocity.x, 2.0f, 1e-5f);
}

TEST(RigidBody, GravitySwitchKinematicAndDisabledBodies) {
  PhysicsWorld world;
  BodyDef floating;
  floating.useGravity = false;
  const ColliderId still = AddBody(world, Shape::Sphere(0.5f), Vec3{0.0f, 5.0f, 0.0f}, floating);
  BodyDef kinematic;
  kinematic.isKinematic = true;
  kinematic.velocity = Vec3{1.0f, 0.0f, 0.0f};
  const ColliderId owned = AddBody(world, Shape::Sphere(0.5f), Vec3{3.0f, 5.0f, 0.0f}, kinematic);
  const ColliderId off = AddBody(world, Shape::Sphere(0.5f), Vec3{6.0f, 5.0f, 0.0f});
  world.SetEnabled(off, false);
  for (int step = 0; step < 10; ++step) world.Step(kStep);
  // Exact comparison is meant: none of the three may move at all. The kinematic body keeps its
  // place although it has a velocity, since its owner is the one to move it.
  EXPECT_EQ(world.Get(still).pose.position, Vec3(0.0f, 5.0f, 0.0f));
  EXPECT_EQ(world.Get(owned).pose.position, Vec3(3.0f, 5.0f, 0.0f));
  EXPECT_EQ(world.Get(off).pose.position, Vec3(6.0f, 5.0f, 0.0f));
  // Switching gravity on starts the fall: v = g·t after n steps.
  world.SetUseGravity(still, true);
  for (int step = 0; step < 10; ++step) world.Step(kStep);
  // Ten steps of 0.02 give t = 0.2 and a speed of 1.962. With gravity then set to zero, the next
  // step must leave that speed as it is, neither adding to it nor clearing it.
  EXPECT_NEAR(world.GetBody(still).velocity.y, -9.81f * 0.2f, 1e-4f);
  world.SetGravity(Vec3{0.0f});
  world.Step(kStep);
  EXPECT_NEAR(world.GetBody(still).velocity.y, -9.81f * 0.2f, 1e-4f);
}

TEST(RigidBody, OwnerPlacedBodyIsPushedOutOfWallsButNotOfOtherBodies) {
  PhysicsWorld world;
  BuildBoard(world, 4);
  BodyDef def;
  def.useGravity = false;
  const ColliderId body = AddBody(world, Shape::Sphere(0.5f), Vec3{1.0f, 2.0f, 1.0f}, def);
  const ColliderId other = AddBody(world, Shape::Sphere(0.5f), Vec3{1.0f, 2.2f, 1.0f}, def);
  // The owner teleports the body half into the tiles each frame, as the opponents do.
  for (int frame = 0; frame < 5; ++frame) {
    // At y = 0.2 a sphere of radius 0.5 sinks 0.3 into the tiles, whose tops are at 0; the next
    // step has to lift it back to 0.5.
    world.SetPosition(body, Vec3{1.0f + 0.1f * frame, 0.2f, 1.0f});
    world.Step(kStep);
    EXPECT_NEAR(world.Get(body).pose.position.y, 0.5f, 1e-4f);
  }
  EXPECT_EQ(world.Get(other).pose.position, Vec3(1.0f, 2.2f, 1.0f));
}

// A body left at rest with nothing near is not looked at again while nothing changes; whatever
// brings a blocker to it must still get it pushed out at the next step.
TEST(RigidBody, RestingBodyIsPushedOutOfWhateverComesToIt) {
  // Each case works in two stages: arrange runs before the body settles and returns a second
  // function that is called once it rests. The returned lambdas copy ids and definitions because
  // arrange's locals are gone by then, but hold the world by reference, so the world must outlive
  // them.
  struct Case {
    const char* name;
    // Sets up what may later block; returns the change that brings it to the body.
    std::function<std::function<void()>(PhysicsWorld&, ColliderId body)> arrange;
  };
  const Vec3 at{0.0f, 3.0f, 0.0f};
  // The box reaches from 0.1 to 1.1 in x and the sphere has radius 0.5, so they overlap by 0.4 and
  // the shortest way out is toward −x.
  const auto boxOver = [&](uint32_t layer) {
    ColliderDef box;
    box.shape = Shape::Box(Vec3{1.0f});
    box.pose.position = at + Vec3{0.6f, 0.0f, 0.0f};
    box.layer = static_cast<int>(layer);
    return box;
  };
  const Case cases[] = {
      {"a new fixed collider",
       [&](PhysicsWorld& world, ColliderId) {
         return [&world, box = boxOver(0)] { world.CreateCollider(box); };
       }},
      {"a fixed collider enabled",
       [&](PhysicsWorld& world, ColliderId) {
         ColliderDef box = boxOver(0);
         box.enabled = false;
         const ColliderId id = world.CreateCollider(box);
         return [&world, id] { world.SetEnabled(id, true); };
       }},
      {"its mask taking a layer it ignored",
       [&](PhysicsWorld& world, ColliderId body) {
         // The box overlaps the body from the start and is ignored only because of the mask, so
         // nothing but the mask changes later.
         world.SetCollisionMask(body, ~(1u << 5));
         world.CreateCollider(boxOver(5));
         return [&world, body] { world.SetCollisionMask(body, PhysicsWorld::kAllLayers); };
       }},
      {"a mobile capsule placed into it",
       [&](PhysicsWorld& world, ColliderId) {
         ColliderDef capsule;
         capsule.shape = Shape::Capsule(2.0f, 0.5f);
         capsule.pose.position = Vec3{20.0f, 3.0f, 0.0f};
         const ColliderId id = world.CreateCollider(capsule);
         world.SetPosition(id, Vec3{21.0f, 3.0f, 0.0f});  // placed by hand: mobile from now on
         for (int step = 0; step < 3; ++step) world.Step(kStep);
         return [&world, id, at] { world.SetPosition(id, at + Vec3{0.7f, 0.0f, 0.0f}); };
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    BodyDef def;
    def.useGravity = false;
    const ColliderId body = AddBody(world, Shape::Sphere(0.5f), at, def);
    const std::function<void()> bringBlocker = c.arrange(world, body);
    // These steps let the body come to rest; without them the change would meet a body that is
    // still being looked at.
    for (int step = 0; step < 3; ++step) world.Step(kStep);
    ASSERT_EQ(world.Get(body).pose.position, at);  // resting, nothing near
    bringBlocker();
    world.Step(kStep);
    EXPECT_LT(world.Get(body).pose.position.x, at.x - 0.05f);  // pushed away from it
  }
}

// The capsule has no body and must still hold one up. Its top is at y = 2, so the sphere of radius
// 0.25 rests at 2.25; it is dropped exactly on the axis, where the round cap does not send it
// sideways.
TEST(RigidBody, BodiesAreStoppedByCharacterCapsules) {
  PhysicsWorld world;
  ColliderDef capsule;
  capsule.shape = Shape::Capsule(2.0f, 0.5f);
  capsule.pose.position = Vec3{0.0f, 1.0f, 0.0f};
  world.CreateCollider(capsule);
  const ColliderId body = AddBody(world, Shape::Sphere(0.25f), Vec3{0.0f, 4.0f, 0.0f});
  for (int step = 0; step < 100; ++step) world.Step(kStep);
  EXPECT_NEAR(world.Get(body).pose.position.y, 2.25f, 1e-3f);
}

TEST(RigidBody, DestroyingOneBodyLeavesTheOthersTheirOwnState) {
  PhysicsWorld world;
  std::vector<ColliderId> bodies;
  // Each body gets a different speed and its own z, so state mixed up between bodies would show in
  // the position or the velocity.
  for (int i = 0; i < 4; ++i) {
    BodyDef def;
    def.useGravity = false;
    def.velocity = Vec3{static_cast<float>(i), 0.0f, 0.0f};
    bodies.push_back(AddBody(world, Shape::Sphere(0.2f), Vec3{0.0f, 0.0f, 3.0f * i}, def));
  }
  world.DestroyCollider(bodies[1]);
  world.RemoveBody(bodies[2]);
  // One step of a whole unit moves a body by its velocity: the last goes from x = 0 to 3, while
  // the one whose body was removed stays put instead of reaching 2.
  world.Step(1.0f);
  EXPECT_EQ(world.Get(bodies[0]).pose.position, Vec3(0.0f, 0.0f, 0.0f));
  EXPECT_EQ(world.Get(bodies[2]).pose.position, Vec3(0.0f, 0.0f, 6.0f));  // no body any more
  EXPECT_NEAR(glm::length(world.Get(bodies[3]).pose.position - Vec3(3.0f, 0.0f, 9.0f)), 0.0f,
              1e-5f);
  EXPECT_EQ(world.GetBody(bodies[3]).velocity, Vec3(3.0f, 0.0f, 0.0f));
}

// Walks one collider through the order the calls need: velocity and removal are refused before a
// body is added, a second body is refused afterwards, and so is a NaN velocity. Removing the body
// leaves the collider in place without one.
TEST(RigidBody, BodyCallsNeedABody) {
  PhysicsWorld world;
  ColliderDef def;
  def.shape = Shape::Sphere(1.0f);
  const ColliderId plain = world.CreateCollider(def);
  EXPECT_FALSE(world.HasBody(plain));
  EXPECT_THROW(world.SetVelocity(plain, Vec3{1.0f}), std::invalid_argument);
  EXPECT_THROW(world.RemoveBody(plain), std::invalid_argument);
  world.AddBody(plain);
  EXPECT_THROW(world.AddBody(plain), std::invalid_argument);
  EXPECT_THROW(world.SetVelocity(plain, Vec3{NAN}), std::invalid_argument);
  world.RemoveBody(plain);
  EXPECT_FALSE(world.HasBody(plain));

  def.shape = Shape::HexPrism(1.0f, 1.0f);
  // A hex prism can be a collider but cannot carry a body.
  EXPECT_THROW(world.AddBody(world.CreateCollider(def)), std::invalid_argument);
}

}  // namespace
}  // namespace platform
