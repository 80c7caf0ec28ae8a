/*
 * Checks how PhysicsWorld::MoveCapsule carries a character capsule through walls, tiles, ramps,
 * ceilings and other capsules. Each test builds its own world, places colliders through the two
 * helpers or a ColliderDef, then asks for moves and compares the returned CapsuleMove (distance
 * moved, side flags, contacts) with the pose the world now holds. A move takes effect at once, so
 * the pose is read straight after it and no physics step is run. Expected values follow from plain
 * geometry: a capsule stops where its surface, not its centre, meets the obstacle.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/physics_world.h"
#include "tests/platform/physics/physics_test_board.h"

namespace platform {
namespace {

using physics_test::BuildBoard;

// Full height with both round ends included, so a capsule resting on y = 0 has its centre at 1.0.
constexpr float kHeight = 2.0f;

// `at` is the capsule's centre. It gets no body, because MoveCapsule throws for a capsule that has
// one.
ColliderId AddCapsule(PhysicsWorld& world, const Vec3& at, float radius = 0.5f,
                      float height = kHeight) {
  ColliderDef def;
  def.shape = Shape::Capsule(height, radius);
  def.pose.position = at;
  def.userData = 77;
  return world.CreateCollider(def);
}

// `size` holds full extents, not halves: 0.2 high and centred at y = 2.6 puts the underside at
// 2.5. A zero extent gives a flat plate.
ColliderId AddBox(PhysicsWorld& world, const Vec3& size, const Vec3& at,
                  const Quat& rotation = math::Identity()) {
  ColliderDef def;
  def.shape = Shape::Box(size);
  def.pose = Pose{at, rotation};
  return world.CreateCollider(def);
}

// One move covers speed * dt: 0.22 units at 11 and 0.02, 8 units at 400 and 0.02, and 60 units in
// the single long move, far more than the 3 units to the wall.
struct WallCase {
  const char* name;
  float radius;
  float speed;    // units per second
  float dt;       // seconds per move
  float wallYaw;  // degrees; 90 turns the wall to face ±x
};

// A zero-thick wall across the path: no speed, step or capsule size gets the capsule through.
TEST(CapsuleMove, NeverPassesAZeroThickWall) {
  const WallCase cases[] = {
      {"running into a board wall", 0.5f, 11.0f, 0.02f, 0.0f},
      {"running into a side wall", 0.5f, 11.0f, 0.02f, 90.0f},
      {"thin capsule", 0.05f, 11.0f, 0.02f, 0.0f},
      {"very fast", 0.5f, 400.0f, 0.02f, 0.0f},
      {"one long move", 0.3f, 60.0f, 1.0f, 90.0f},
  };
  for (const WallCase& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    const Quat yaw = math::FromEulerDegrees(Vec3{0.0f, c.wallYaw, 0.0f});
    const Vec3 forward = yaw * math::kForward;  // the wall's normal; we walk along it
    // The wall passes through the origin, so the dot product of a position with `forward` is the
    // signed distance from its plane, negative on the starting side.
    AddBox(world, Vec3{40.0f, 20.0f, 0.0f}, Vec3{0.0f}, yaw);
    const ColliderId capsule =
        AddCapsule(world, -forward * 3.0f + Vec3{0.0f, 1.0f, 0.0f}, c.radius);
    for (int step = 0; step < 100; ++step) {
      const CapsuleMove move = world.MoveCapsule(capsule, forward * (c.speed * c.dt));
      const float ahead = glm::dot(world.Get(capsule).pose.position, forward);
      // The centre has to stay a full radius short of the plane: with radius 0.5, `ahead` may
      // reach -0.499 at most. Checking after every move also catches a capsule that passes through
      // and comes back.
      ASSERT_LE(ahead, -c.radius + 1e-3f) << "step " << step;
      // The approach moves touch nothing, so a side hit is demanded only once the capsule is
      // within 1e-3 of contact.
      if (ahead > -c.radius - 1e-3f) {
        EXPECT_TRUE(move.Sides());
      }
    }
    // The loop's upper bound alone would accept a capsule that stopped early; this requires it to
    // have arrived at the wall.
    EXPECT_NEAR(glm::dot(world.Get(capsule).pose.position, forward), -c.radius, 1e-3f);
  }
}

TEST(CapsuleMove, WalkingOnFlatTilesStaysGroundedAtRestHeight) {
  PhysicsWorld world;
  BuildBoard(world, 16);
  const float restHeight = kHeight * 0.5f;  // tile tops are at y = 0
  const ColliderId capsule = AddCapsule(world, Vec3{1.0f, restHeight, 1.0f});
  // Walk across many tiles and seams with a small downward push, as the movement does.
  for (int step = 0; step < 200; ++step) {
    // The first leg takes x from 1 to 13 and z from 1 to 3, the second ends near x = 8, z = 11, so
    // seams are crossed in different directions.
    const Vec3 walk = (step < 100) ? Vec3{0.12f, -0.098f, 0.02f} : Vec3{-0.05f, -0.098f, 0.08f};
    const CapsuleMove move = world.MoveCapsule(capsule, walk);
    ASSERT_TRUE(move.Below()) << "step " << step;
    // Neighbouring tiles are separate colliders with level tops; catching on the edge of the next
    // one would show up here as a side hit.
    EXPECT_FALSE(move.Sides()) << "step " << step;
    const Vec3 at = world.Get(capsule).pose.position;
    // The height is compared with the same rest height every time, so small errors may not add up
    // over the 200 moves.
    ASSERT_NEAR(at.y, restHeight, 2e-4f) << "step " << step;
    // The floor may take away only the downward part of the push; the horizontal part must arrive
    // whole.
    EXPECT_NEAR(move.moved.x, walk.x, 1e-5f);
    EXPECT_NEAR(move.moved.z, walk.z, 1e-5f);
  }
  // Standing still with only the downward push.
  for (int step = 0; step < 20; ++step) {
    ASSERT_TRUE(world.MoveCapsule(capsule, Vec3{0.0f, -0.098f, 0.0f}).Below());
  }
  EXPECT_NEAR(world.Get(capsule).pose.position.y, restHeight, 2e-4f);
}

TEST(CapsuleMove, FallsOntoTheBoardAndReportsTheTileBelow) {
  PhysicsWorld world;
  const auto board = BuildBoard(world, 4);
  const ColliderId capsule = AddCapsule(world, Vec3{1.0f, 5.0f, 0.0f});
  CapsuleMove move = world.MoveCapsule(capsule, Vec3{0.0f, -10.0f, 0.0f});
  EXPECT_TRUE(move.Below());
  // The lower end starts at y = 4, so 4 of the 10 units asked for are used.
  EXPECT_NEAR(move.moved.y, -4.0f, 1e-4f);
  ASSERT_EQ(move.contacts.size(), 1u);
  EXPECT_EQ(move.contacts[0].other, board.Tile(1, 0));
  // This is the touched tile's user data, not the 77 that AddCapsule gave the mover.
  EXPECT_EQ(move.contacts[0].otherUserData, 1u);
  EXPECT_NEAR(move.contacts[0].normal.y, 1.0f, 1e-6f);
  EXPECT_NEAR(glm::length(move.contacts[0].point - Vec3{1.0f, 0.0f, 0.0f}), 0.0f, 1e-3f);
}

TEST(CapsuleMove, SlidesAlongAWallItMeetsAtAnAngle) {
  PhysicsWorld world;
  const ColliderId wall = AddBox(world, Vec3{40.0f, 20.0f, 0.0f}, Vec3{0.0f, 0.0f, 0.0f});
  const ColliderId capsule = AddCapsule(world, Vec3{0.0f, 1.0f, -0.5f});  // touching the wall
  const CapsuleMove move = world.MoveCapsule(capsule, Vec3{0.2f, 0.0f, 0.2f});
  // Only the part of the motion going into the wall is lost. The part along it is neither
  // shortened nor lengthened by the slide.
  EXPECT_NEAR(move.moved.x, 0.2f, 1e-5f);
  EXPECT_NEAR(move.moved.z, 0.0f, 1e-5f);
  EXPECT_TRUE(move.Sides());
  EXPECT_FALSE(move.Below());
  ASSERT_EQ(move.contacts.size(), 1u);
  EXPECT_EQ(move.contacts[0].other, wall);
  EXPECT_NEAR(move.contacts[0].normal.z, -1.0f, 1e-6f);
  // Moving along the wall without pressing into it reports nothing.
  const CapsuleMove along = world.MoveCapsule(capsule, Vec3{0.2f, 0.0f, 0.0f});
  // The capsule still touches the wall here, so contact alone sets no flag; the motion has to
  // press into the surface.
  EXPECT_EQ(along.flags, CollidedNone);
  EXPECT_TRUE(along.contacts.empty());
}

TEST(CapsuleMove, StopsInACornerOfTwoWalls) {
  PhysicsWorld world;
  AddBox(world, Vec3{40.0f, 20.0f, 0.0f}, Vec3{0.0f});
  AddBox(world, Vec3{40.0f, 20.0f, 0.0f}, Vec3{0.0f},
         math::FromEulerDegrees(Vec3{0.0f, 90.0f, 0.0f}));
  const ColliderId capsule = AddCapsule(world, Vec3{-2.0f, 1.0f, -2.0f});
  // The 50 moves ask for 7.5 units on each axis where only 1.5 are free, so most of them press
  // into both walls. Sliding off one wall must not push the capsule through the other.
  for (int step = 0; step < 50; ++step) world.MoveCapsule(capsule, Vec3{0.15f, 0.0f, 0.15f});
  const Vec3 at = world.Get(capsule).pose.position;
  EXPECT_NEAR(at.x, -0.5f, 1e-3f);
  EXPECT_NEAR(at.z, -0.5f, 1e-3f);
}

// `below` is the expected verdict: true when the ramp's angle is within the limit. The 60 degree
// ramp appears with limits of 45 and 70 to show that the setting decides, not the angle alone.
struct SlopeCase {
  const char* name;
  float slopeDegrees;
  float slopeLimit;
  bool below;
};

// A long tilted board as a ramp rising toward +x.
TEST(CapsuleMove, SlopeLimitDecidesBelowAndClimbing) {
  const SlopeCase cases[] = {
      {"gentle ramp", 20.0f, 45.0f, true},
      {"steep ramp", 60.0f, 45.0f, false},
      {"steep ramp with a high limit", 60.0f, 70.0f, true},
  };
  for (const SlopeCase& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    const Quat tilt = math::FromEulerDegrees(Vec3{0.0f, 0.0f, c.slopeDegrees});
    AddBox(world, Vec3{20.0f, 0.2f, 6.0f}, Vec3{0.0f}, tilt);
    const Vec3 normal = tilt * math::kUp;
    // Stand the capsule on the ramp's surface above x = −1.
    const float surfaceY = (0.1f - normal.x * -1.0f) / normal.y;
    // The lower round end's centre lies one radius from the surface along the normal, which is 0.5
    // / normal.y measured straight up; the capsule's centre is another 0.5 above that. At 20
    // degrees the surface is at about -0.257 and the centre at about 0.775.
    const ColliderId capsule =
        AddCapsule(world, Vec3{-1.0f, surfaceY + 0.5f / normal.y + 0.5f, 0.0f});
    CharacterSettings settings;
    settings.slopeLimitDegrees = c.slopeLimit;
    world.SetCharacterSettings(capsule, settings);
    const float startY = world.Get(capsule).pose.position.y;
    CapsuleMove move{};
    for (int step = 0; step < 10; ++step)
      move = world.MoveCapsule(capsule, Vec3{0.0f, -0.1f, 0.0f});
    EXPECT_EQ(move.Below(), c.below);
    // Ground beyond the limit counts as a side, so exactly one of the two flags is expected on
    // each ramp.
    EXPECT_EQ(move.Sides(), !c.below);
    if (c.below) {
      // Walkable ground holds the capsule where it stands.
      EXPECT_NEAR(world.Get(capsule).pose.position.x, -1.0f, 1e-3f);
      EXPECT_NEAR(world.Get(capsule).pose.position.y, startY, 1e-3f);
    } else {
      // Too steep: walking up it gains no height.
      const float before = world.Get(capsule).pose.position.y;
      for (int step = 0; step < 20; ++step) world.MoveCapsule(capsule, Vec3{-0.2f, 0.0f, 0.0f});
      EXPECT_LE(world.Get(capsule).pose.position.y, before + 1e-3f);
    }
  }
}

// Settings belong to one capsule: a capsule made in a destroyed one's place starts from the
// defaults, and setting it changes no other.
TEST(CapsuleMove, SettingsStayWithTheirCapsule) {
  PhysicsWorld world;
  const ColliderId first = AddCapsule(world, Vec3{0.0f, 1.0f, 0.0f});
  const ColliderId second = AddCapsule(world, Vec3{5.0f, 1.0f, 0.0f});
  world.SetCharacterSettings(first, CharacterSettings{30.0f, 0.05f});
  world.SetCharacterSettings(second, CharacterSettings{60.0f, 0.02f});
  world.DestroyCollider(first);
  const ColliderId third = AddCapsule(world, Vec3{0.0f, 1.0f, 0.0f});
  // The rest depends on the slot being reused: with a different index, finding the defaults would
  // not show that the destroyed capsule's settings were cleared.
  ASSERT_EQ(third.index, first.index);
  const CharacterSettings defaults;
  EXPECT_EQ(world.GetCharacterSettings(third).slopeLimitDegrees, defaults.slopeLimitDegrees);
  EXPECT_EQ(world.GetCharacterSettings(third).skinWidth, defaults.skinWidth);
  // Written after the reuse, so that the checks on `second` show that its 60 and 0.02 survived
  // both the destruction and this call.
  world.SetCharacterSettings(third, CharacterSettings{10.0f, 0.1f});
  EXPECT_EQ(world.GetCharacterSettings(second).slopeLimitDegrees, 60.0f);
  EXPECT_EQ(world.GetCharacterSettings(second).skinWidth, 0.02f);
  EXPECT_EQ(world.GetCharacterSettings(third).slopeLimitDegrees, 10.0f);
}

TEST(CapsuleMove, ReportsACeilingAbove) {
  PhysicsWorld world;
  AddBox(world, Vec3{10.0f, 0.2f, 10.0f}, Vec3{0.0f, 2.6f, 0.0f});  // underside at 2.5
  const ColliderId capsule = AddCapsule(world, Vec3{0.0f, 1.0f, 0.0f});
  const CapsuleMove move = world.MoveCapsule(capsule, Vec3{0.0f, 1.0f, 0.0f});
  EXPECT_TRUE(move.Above());
  EXPECT_FALSE(move.Below());
  // The top starts at y = 2.0 and the ceiling is at 2.5, so half of the requested unit is left.
  EXPECT_NEAR(move.moved.y, 0.5f, 1e-4f);
}

TEST(CapsuleMove, DisabledCapsuleNeitherMovesNorBlocks) {
  PhysicsWorld world;
  BuildBoard(world, 4);
  const ColliderId capsule = AddCapsule(world, Vec3{1.0f, 1.0f, 1.0f});
  const ColliderId other = AddCapsule(world, Vec3{2.5f, 1.0f, 1.0f});
  world.SetEnabled(capsule, false);
  const CapsuleMove move = world.MoveCapsule(capsule, Vec3{0.3f, 0.0f, 0.0f});
  EXPECT_EQ(move.moved, Vec3{0.0f});
  EXPECT_EQ(move.flags, CollidedNone);
  EXPECT_EQ(world.Get(capsule).pose.position, Vec3(1.0f, 1.0f, 1.0f));
  // Another capsule walks straight through it, and rays pass it by.
  const CapsuleMove through = world.MoveCapsule(other, Vec3{-1.5f, 0.0f, 0.0f});
  // From x = 2.5 the full move ends at x = 1.0, exactly where the disabled capsule stands. The ray
  // below relies on that, since both then lie under its origin.
  EXPECT_NEAR(through.moved.x, -1.5f, 1e-5f);
  const auto hit = world.Raycast(Vec3{1.0f, 5.0f, 1.0f}, math::kDown, PhysicsWorld::kInfinity, 1u);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, other);  // not the disabled one sitting at the same place
}

TEST(CapsuleMove, CapsulesBlockEachOtherAndTriggersDoNot) {
  PhysicsWorld world;
  const ColliderId mover = AddCapsule(world, Vec3{0.0f, 1.0f, 0.0f});
  const ColliderId standing = AddCapsule(world, Vec3{3.0f, 1.0f, 0.0f});
  // The trigger fills x from 1 to 2, right across the path between the two capsules.
  ColliderDef trigger;
  trigger.shape = Shape::Box(Vec3{1.0f, 4.0f, 4.0f});
  trigger.pose.position = Vec3{1.5f, 1.0f, 0.0f};
  trigger.isTrigger = true;
  world.CreateCollider(trigger);
  const CapsuleMove move = world.MoveCapsule(mover, Vec3{3.0f, 0.0f, 0.0f});
  // The centres are 3 apart and must stay two radii, 1.0, from each other, which leaves 2.0 to
  // travel.
  EXPECT_NEAR(move.moved.x, 2.0f, 1e-4f);
  ASSERT_EQ(move.contacts.size(), 1u);
  EXPECT_EQ(move.contacts[0].other, standing);
}

TEST(CapsuleMove, CollisionMaskLetsItPassIgnoredLayers) {
  PhysicsWorld world;
  ColliderDef wall;
  wall.shape = Shape::Box(Vec3{10.0f, 10.0f, 0.0f});
  wall.pose.position = Vec3{0.0f, 0.0f, 1.0f};
  wall.layer = 4;
  world.CreateCollider(wall);
  const ColliderId capsule = AddCapsule(world, Vec3{0.0f, 1.0f, 0.0f});
  world.SetCollisionMask(capsule, ~(1u << 4));
  // The wall at z = 1 would stop the capsule at z = 0.5; with bit 4 cleared from the mask it
  // covers all 2 units.
  EXPECT_NEAR(world.MoveCapsule(capsule, Vec3{0.0f, 0.0f, 2.0f}).moved.z, 2.0f, 1e-5f);
}

TEST(CapsuleMove, PushesOutOfATileItWasPlacedInside) {
  PhysicsWorld world;
  BuildBoard(world, 3);
  const ColliderId capsule = AddCapsule(world, Vec3{1.0f, 0.8f, 0.0f});  // 0.2 deep
  // Even a move of zero length resolves an overlap, and the tile that pushed the capsule up is
  // reported as ground.
  const CapsuleMove move = world.MoveCapsule(capsule, Vec3{0.0f});
  EXPECT_TRUE(move.Below());
  EXPECT_NEAR(world.Get(capsule).pose.position.y, 1.0f, 1e-4f);
}

TEST(CapsuleMove, RejectsWhatItCannotMove) {
  PhysicsWorld world;
  const ColliderId box = AddBox(world, Vec3{1.0f}, Vec3{0.0f});
  EXPECT_THROW(world.MoveCapsule(box, Vec3{1.0f, 0.0f, 0.0f}), std::invalid_argument);
  const ColliderId capsule = AddCapsule(world, Vec3{5.0f, 0.0f, 0.0f});
  EXPECT_THROW(world.MoveCapsule(capsule, Vec3{NAN, 0.0f, 0.0f}), std::invalid_argument);
  EXPECT_THROW(world.MoveCapsule(capsule, Vec3{INFINITY, 0.0f, 0.0f}), std::invalid_argument);
  // The body comes last: added earlier, it would be a reason to throw by itself, and the NaN and
  // infinity checks would prove nothing.
  world.AddBody(capsule);
  EXPECT_THROW(world.MoveCapsule(capsule, Vec3{1.0f, 0.0f, 0.0f}), std::invalid_argument);
}

}  // namespace
}  // namespace platform
