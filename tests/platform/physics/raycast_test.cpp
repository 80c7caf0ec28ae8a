/*
 * Tests ray casts against the colliders of a physics world, from rays worked out by hand to seeded
 * random crowds. The hand-worked rays aim at exact spots, many of them just inside or just outside
 * an edge, and compare the hit with figures taken from the geometry. The random tests find the
 * answer a second way, by posing and testing the colliders one by one in index order, and demand
 * exact equality from the world's own walk. Further tests cover filters, argument checks, the
 * number of shapes tested and colliders placed after the grid was laid out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/core/random.h"
#include "platform/physics/physics_world.h"
#include "tests/platform/physics/physics_test_board.h"

namespace platform {
namespace {

constexpr float kR = 1.0f;                       // circumradius of the test prism
constexpr float kApothem = 0.8660254037844386f;  // centre to flat side
// The step to either side of an edge: far above float rounding at these coordinates (about 5e-7
// near 5), yet small enough to pin the edge down.
constexpr float kTiny = 1e-4f;

// With no yaw the prism has flat sides facing ±x and corners on ±z; the expected values in the
// tests below depend on that.
ColliderId AddPrism(PhysicsWorld& world, const Vec3& at, float yawDegrees = 0.0f) {
  ColliderDef def;
  def.shape = Shape::HexPrism(kR, 1.0f);  // y from at.y − 0.5 to at.y + 0.5
  def.pose = Pose{at, math::FromEulerDegrees(Vec3{0.0f, yawDegrees, 0.0f})};
  return world.CreateCollider(def);
}

struct DownRay {
  const char* name;
  float x, z;
  bool hits;
};

// Straight down from above onto the top face, right at and just across each kind of edge.
TEST(HexPrismRaycast, DownwardRaysHitInsideTheHexagonAndMissJustOutside) {
  PhysicsWorld world;
  const ColliderId prism = AddPrism(world, Vec3{0.0f});
  // The outward unit normal of the side lying 60° round from +x, as (x, z). Scaled by the apothem
  // it gives (0.433, 0.75), which is midway between the corners (0.866, 0.5) and (0, 1). Stepping
  // along it by kTiny crosses that side at a right angle.
  const Vec2 slantNormal{0.5f, 0.8660254f};
  const Vec2 slantMid = slantNormal * kApothem;  // middle of the side between 30° and 90°
  const DownRay cases[] = {
      {"centre", 0.0f, 0.0f, true},
      {"inside flat +x side", kApothem - kTiny, 0.0f, true},
      {"outside flat +x side", kApothem + kTiny, 0.0f, false},
      {"inside flat -x side", -kApothem + kTiny, 0.3f, true},
      {"outside flat -x side", -kApothem - kTiny, 0.3f, false},
      {"inside +z corner", 0.0f, kR - kTiny, true},
      {"outside +z corner", 0.0f, kR + kTiny, false},
      {"outside -z corner", 0.0f, -kR - kTiny, false},
      {"inside slanted side", slantMid.x - slantNormal.x * kTiny,
       slantMid.y - slantNormal.y * kTiny, true},
      {"outside slanted side", slantMid.x + slantNormal.x * kTiny,
       slantMid.y + slantNormal.y * kTiny, false},
      {"outside side corner", kApothem + kTiny, 0.5f, false},
      {"inside side corner", kApothem - kTiny, 0.5f - kTiny, true},
  };
  for (const DownRay& c : cases) {
    SCOPED_TRACE(c.name);
    const auto hit = world.Raycast(Vec3{c.x, 5.0f, c.z}, math::kDown);
    // ASSERT ends the test on a mismatch, so the dereferences below run only when there is a hit.
    ASSERT_EQ(hit.has_value(), c.hits);
    if (!c.hits) continue;
    EXPECT_EQ(hit->collider, prism);
    // The ray starts at y = 5 and the top face is at 0.5, so it travels 4.5.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-6f);
    EXPECT_NEAR(hit->point.y, 0.5f, 1e-6f);
    EXPECT_EQ(hit->normal, math::kUp);
  }
}

// The normal stays zero for rays that meet an edge, where more than one face is touched at once
// and the case commits to none of them.
struct SideRay {
  const char* name;
  Vec3 origin;
  Vec3 direction;
  float distance;  // < 0: miss
  Vec3 normal;     // checked when non-zero
};

TEST(HexPrismRaycast, SideRaysHitFacesAndEdgesExactly) {
  PhysicsWorld world;
  AddPrism(world, Vec3{0.0f});
  const Vec3 slant{0.5f, 0.0f, 0.8660254f};
  // Distances are from the origin to the surface: a ray starting 5 from the axis reaches a flat
  // side after 5 − 0.866 = 4.134 and a corner after 4. The rim ray goes from (0, 5.5, −5) to the
  // top of the −z corner at (0, 0.5, −1), an offset of (0, −5, 4) with length √41 ≈ 6.403.
  const SideRay cases[] = {
      {"onto -x face",
       {-5.0f, 0.0f, 0.2f},
       {1.0f, 0.0f, 0.0f},
       5.0f - kApothem,
       {-1.0f, 0.0f, 0.0f}},
      {"onto +x face",
       {5.0f, 0.3f, -0.2f},
       {-1.0f, 0.0f, 0.0f},
       5.0f - kApothem,
       {1.0f, 0.0f, 0.0f}},
      {"onto slanted face", -slant * 5.0f, slant, 5.0f - kApothem, -slant},
      {"onto -z corner edge", {0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 1.0f}, 5.0f - kR, {}},
      {"onto bottom face", {0.1f, -4.0f, 0.1f}, {0.0f, 1.0f, 0.0f}, 3.5f, {0.0f, -1.0f, 0.0f}},
      {"onto top rim edge",
       {0.0f, 5.5f, -5.0f},
       glm::normalize(Vec3{0.0f, -5.0f, 5.0f - kR}),
       glm::length(Vec3{0.0f, -5.0f, 5.0f - kR}),
       {}},
      {"past the corner", {-5.0f, 0.0f, kR + kTiny}, {1.0f, 0.0f, 0.0f}, -1.0f, {}},
      {"over the top", {-5.0f, 0.5f + kTiny, 0.0f}, {1.0f, 0.0f, 0.0f}, -1.0f, {}},
      {"pointing away", {-5.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, -1.0f, {}},
  };
  for (const SideRay& c : cases) {
    SCOPED_TRACE(c.name);
    const auto hit = world.Raycast(c.origin, c.direction);
    ASSERT_EQ(hit.has_value(), c.distance >= 0.0f);
    if (!hit) continue;
    EXPECT_NEAR(hit->distance, c.distance, 1e-5f);
    // The point has to agree with the distance along the normalised direction, so the two cannot
    // drift apart.
    EXPECT_NEAR(glm::length(hit->point - (c.origin + glm::normalize(c.direction) * c.distance)),
                0.0f, 1e-5f);
    if (glm::length(c.normal) > 0.0f) {
      EXPECT_NEAR(glm::length(hit->normal - c.normal), 0.0f, 1e-6f);
    }
    // Checked for edge hits too: whichever face is chosen there, its normal must face back along
    // the ray.
    EXPECT_LT(glm::dot(hit->normal, c.direction), 0.0f);
  }
}

// A hexagon repeats every 60°, so a 30° turn swaps corners and flat sides whichever way it goes.
// Along x the prism, centred at 3, now ends at 3 + 1 = 4, and along z at 0.866; one ray falls on
// each side of both limits.
TEST(HexPrismRaycast, YawTurnsTheCornersTowardX) {
  PhysicsWorld world;
  AddPrism(world, Vec3{3.0f, 0.0f, 0.0f}, 30.0f);
  // Turned by 30°, the prism reaches its circumradius along x and its apothem along z.
  EXPECT_TRUE(world.Raycast(Vec3{3.0f + kR - kTiny, 2.0f, 0.0f}, math::kDown));
  EXPECT_FALSE(world.Raycast(Vec3{3.0f + kR + kTiny, 2.0f, 0.0f}, math::kDown));
  EXPECT_TRUE(world.Raycast(Vec3{3.0f, 2.0f, kApothem - kTiny}, math::kDown));
  EXPECT_FALSE(world.Raycast(Vec3{3.0f, 2.0f, kApothem + kTiny}, math::kDown));
}

// Leaves the rotation, trigger flag and enabled flag at the defaults of ColliderDef; callers that
// need others set them on the returned copy.
ColliderDef DefOf(const Shape& shape, const Vec3& at, int layer = 0) {
  ColliderDef def;
  def.shape = shape;
  def.pose.position = at;
  def.layer = layer;
  return def;
}

// A ray that starts inside a collider must pass out of it without a hit, and what lies beyond must
// still be found. The start (0.1, 5.2, 0.1) is inside each shape centred at y = 5. The floor's top
// is at 0.5, so the expected distance is 5.2 − 0.5 = 4.7. It is kept off the centre so that the
// ray does not run exactly along an axis of symmetry.
TEST(Raycast, RaysStartingInsideSkipThatColliderForEveryShape) {
  const Shape shapes[] = {Shape::Box(Vec3{2.0f}), Shape::Sphere(1.0f), Shape::Capsule(3.0f, 0.8f),
                          Shape::HexPrism(1.0f, 2.0f)};
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(static_cast<int>(shape.type));
    PhysicsWorld world;
    const ColliderId outer = world.CreateCollider(DefOf(shape, Vec3{0.0f, 5.0f, 0.0f}));
    const ColliderId floor =
        world.CreateCollider(DefOf(Shape::Box(Vec3{10.0f, 1.0f, 10.0f}), Vec3{0.0f}));
    // From inside: straight through to the floor below.
    auto hit = world.Raycast(Vec3{0.1f, 5.2f, 0.1f}, math::kDown);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, floor);
    EXPECT_NEAR(hit->distance, 4.7f, 1e-5f);
    // From outside the same collider is reported.
    hit = world.Raycast(Vec3{0.1f, 20.0f, 0.1f}, math::kDown);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, outer);
    // From inside, looking up, nothing.
    EXPECT_FALSE(world.Raycast(Vec3{0.1f, 5.2f, 0.1f}, math::kUp));
  }
}

TEST(Raycast, RoundShapesGiveSurfaceNormals) {
  PhysicsWorld world;
  world.CreateCollider(DefOf(Shape::Sphere(1.0f), Vec3{0.0f, 0.0f, 0.0f}));
  world.CreateCollider(DefOf(Shape::Capsule(4.0f, 1.0f), Vec3{10.0f, 0.0f, 0.0f}));  // core y ±1
  struct Case {
    const char* name;
    Vec3 origin, direction;
    float distance;
    Vec3 normal;
  };
  // The capsule is 4 high with radius 1, so its ends are at y = ±2 and a vertical ray from ±6
  // travels 4. The side ray at y = 0.9 is still below the core's end at 1, so it meets the
  // straight part and its normal has no y component.
  const Case cases[] = {
      {"sphere side", {-5.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 4.0f, {-1.0f, 0.0f, 0.0f}},
      {"sphere top", {0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 4.0f, {0.0f, 1.0f, 0.0f}},
      {"capsule side", {10.0f, 0.9f, -5.0f}, {0.0f, 0.0f, 1.0f}, 4.0f, {0.0f, 0.0f, -1.0f}},
      {"capsule top cap", {10.0f, 6.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 4.0f, {0.0f, 1.0f, 0.0f}},
      {"capsule bottom cap", {10.0f, -6.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 4.0f, {0.0f, -1.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto hit = world.Raycast(c.origin, c.direction);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, c.distance, 1e-5f);
    EXPECT_NEAR(glm::length(hit->normal - c.normal), 0.0f, 1e-5f);
  }
  // Grazing just past the capsule's side misses.
  EXPECT_FALSE(world.Raycast(Vec3{11.0f + kTiny, 0.0f, -5.0f}, Vec3{0.0f, 0.0f, 1.0f}));
}

// A box of zero depth has no inside, yet it has to block from either face, with the normal turned
// toward the ray. A second wall, yawed by 90°, stands in the plane x = −4 and shows that this
// holds for a rotated box as well.
TEST(Raycast, ZeroThickWallsStopRaysFromBothSides) {
  PhysicsWorld world;
  ColliderDef wall = DefOf(Shape::Box(Vec3{10.0f, 20.0f, 0.0f}), Vec3{0.0f, 0.0f, 3.0f});
  const ColliderId front = world.CreateCollider(wall);
  wall.pose = Pose{Vec3{-4.0f, 0.0f, 0.0f}, math::FromEulerDegrees(Vec3{0.0f, 90.0f, 0.0f})};
  const ColliderId side = world.CreateCollider(wall);

  auto hit = world.Raycast(Vec3{1.0f, 1.0f, 0.0f}, Vec3{0.0f, 0.0f, 1.0f});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, front);
  EXPECT_NEAR(hit->distance, 3.0f, 1e-6f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-6f);
  // Starting at z = 8 and looking back, the ray meets the same wall at z = 3 from behind, so the
  // normal's sign flips.
  hit = world.Raycast(Vec3{1.0f, 1.0f, 8.0f}, Vec3{0.0f, 0.0f, -1.0f});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->normal.z, 1.0f, 1e-6f);

  hit = world.Raycast(Vec3{0.0f, 1.0f, 0.0f}, Vec3{-1.0f, 0.0f, 0.0f});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, side);
  EXPECT_NEAR(hit->distance, 4.0f, 1e-5f);
  EXPECT_NEAR(hit->normal.x, 1.0f, 1e-5f);
  // Past the wall's end the ray goes on.
  EXPECT_FALSE(world.Raycast(Vec3{5.0f + kTiny, 1.0f, 0.0f}, Vec3{0.0f, 0.0f, 1.0f}));
}

TEST(Raycast, TiltedBoxUsesItsFullRotation) {
  PhysicsWorld world;
  ColliderDef def = DefOf(Shape::Box(Vec3{4.0f, 0.0f, 4.0f}), Vec3{0.0f});
  def.pose.rotation = math::FromEulerDegrees(Vec3{0.0f, 0.0f, 45.0f});  // a ramp rising toward −x
  world.CreateCollider(def);
  const auto hit = world.Raycast(Vec3{1.0f, 5.0f, 0.0f}, math::kDown);
  ASSERT_TRUE(hit);
  // The ray comes down at x = 1, and a plane at 45° through the origin has height 1 there. The
  // tilted square reaches about 1.41 along x, so the ray lands inside it. The normal's x and y
  // parts are equal in size, √0.5 ≈ 0.707, and y must be positive to face the ray.
  EXPECT_NEAR(hit->point.y, std::abs(hit->point.x), 1e-5f);
  EXPECT_NEAR(std::abs(hit->normal.x), std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(hit->normal.y, std::sqrt(0.5f), 1e-5f);
}

// Three colliders are stacked under one downward ray: the blocker on layer 0, then the trigger on
// layer 2, then the tile on layer 8. Each filter removes something from the top, and the collider
// reported tells which filter took effect. Settings are put back after use because the later
// checks share this world.
TEST(Raycast, LayerMasksTriggersDisabledAndDistanceFilterHits) {
  PhysicsWorld world;
  const ColliderId tile =
      world.CreateCollider(DefOf(Shape::HexPrism(1.0f, 1.0f), Vec3{0.0f, 0.0f, 0.0f}, 8));
  ColliderDef triggerDef = DefOf(Shape::Sphere(0.5f), Vec3{0.0f, 3.0f, 0.0f}, 2);
  triggerDef.isTrigger = true;
  const ColliderId trigger = world.CreateCollider(triggerDef);
  const ColliderId blocker =
      world.CreateCollider(DefOf(Shape::Box(Vec3{1.0f}), Vec3{0.0f, 6.0f, 0.0f}, 0));
  const Vec3 from{0.0f, 10.0f, 0.0f};

  EXPECT_EQ(world.Raycast(from, math::kDown)->collider, blocker);
  EXPECT_EQ(world.Raycast(from, math::kDown, PhysicsWorld::kInfinity, 1u << 8)->collider, tile);
  // Bit n of the mask stands for layer n, so ~1u drops only layer 0 and the trigger becomes the
  // nearest.
  EXPECT_EQ(world.Raycast(from, math::kDown, PhysicsWorld::kInfinity, ~1u)->collider, trigger);
  EXPECT_FALSE(world.Raycast(from, math::kDown, PhysicsWorld::kInfinity, 1u << 5));

  world.SetRaysHitTriggers(false);
  EXPECT_EQ(world.Raycast(from, math::kDown, PhysicsWorld::kInfinity, ~1u)->collider, tile);
  world.SetRaysHitTriggers(true);

  world.SetEnabled(blocker, false);
  EXPECT_EQ(world.Raycast(from, math::kDown)->collider, trigger);
  world.SetEnabled(blocker, true);

  // Max distance: the blocker's top is 3.5 below the origin.
  EXPECT_FALSE(world.Raycast(from, math::kDown, 3.4f));
  // The limit is inclusive: the box's top is at 6.5, so a reach of exactly 10 − 6.5 = 3.5 still
  // hits.
  EXPECT_EQ(world.Raycast(from, math::kDown, 3.5f)->collider, blocker);
  // Direction need not be unit length; distance is in world units.
  EXPECT_NEAR(world.Raycast(from, Vec3{0.0f, -7.0f, 0.0f})->distance, 3.5f, 1e-6f);
  // A zero direction cannot be normalised; the call must report no hit.
  EXPECT_FALSE(world.Raycast(from, Vec3{0.0f}));
}

TEST(Raycast, UserDataComesBackWithTheHit) {
  PhysicsWorld world;
  ColliderDef def = DefOf(Shape::Sphere(1.0f), Vec3{0.0f});
  // The value needs 48 bits, so passing it through a 32-bit field anywhere would change it.
  def.userData = 0xfeedbeefcafeull;
  world.CreateCollider(def);
  EXPECT_EQ(world.Raycast(Vec3{0.0f, 5.0f, 0.0f}, math::kDown)->userData, 0xfeedbeefcafeull);
}

// The grid walk must find exactly what testing every collider finds, whatever the ray.
TEST(Raycast, GridWalkAgreesWithTestingEveryCollider) {
  PhysicsSettings settings;
  // Many of the shapes are larger than a cell, so one collider can lie across several cells and be
  // met more than once on a walk.
  settings.cellSize = 1.5f;
  PhysicsWorld world(settings);
  Random random(7);
  std::vector<ColliderDef> defs;
  for (int i = 0; i < 300; ++i) {
    ColliderDef def;
    switch (random.Range(0, 4)) {
      case 0:
        def.shape = Shape::Box(
            Vec3{random.Range(0.0f, 2.0f), random.Range(0.0f, 2.0f), random.Range(0.0f, 2.0f)});
        break;
      case 1:
        def.shape = Shape::Sphere(random.Range(0.1f, 1.0f));
        break;
      case 2:
        def.shape = Shape::Capsule(random.Range(0.5f, 3.0f), random.Range(0.1f, 0.5f));
        break;
      default:
        def.shape = Shape::HexPrism(random.Range(0.2f, 1.5f), random.Range(0.1f, 2.0f));
        break;
    }
    def.pose.position =
        Vec3{random.Range(-20.0f, 20.0f), random.Range(-3.0f, 3.0f), random.Range(-20.0f, 20.0f)};
    def.pose.rotation = math::FromEulerDegrees(
        Vec3{random.Range(-30.0f, 30.0f), random.Range(-180.0f, 180.0f), 0.0f});
    // The definition is read back from the world, so the check poses what the world holds. Entry k
    // belongs to collider index k, because colliders are created in order and none is destroyed;
    // the index comparison below relies on this.
    defs.push_back(world.Get(world.CreateCollider(def)));
  }
  int hits = 0;
  for (int i = 0; i < 2000; ++i) {
    const Vec3 origin{random.Range(-30.0f, 30.0f), random.Range(-5.0f, 5.0f),
                      random.Range(-30.0f, 30.0f)};
    Vec3 direction{random.Range(-1.0f, 1.0f), random.Range(-0.3f, 0.3f), random.Range(-1.0f, 1.0f)};
    // Every tenth ray has no x or z component, a case in which a grid walk must not step sideways
    // or divide by zero.
    if (i % 10 == 0) direction = Vec3{0.0f, -1.0f, 0.0f};
    const Vec3 unit = direction / glm::length(direction);  // as the world normalises it
    const float maxDistance = (i % 3 == 0) ? random.Range(1.0f, 40.0f) : PhysicsWorld::kInfinity;

    // The best distance so far is passed on as the reach for the next shape. The first hit is
    // taken even when it lies exactly at maxDistance; after that only a strictly smaller distance
    // replaces it, so a tie keeps the lower index.
    float best = maxDistance;
    int bestIndex = -1;
    for (size_t k = 0; k < defs.size(); ++k) {
      float distance;
      Vec3 normal;
      if (PosedShape::Make(defs[k].shape, defs[k].pose)
              .Raycast(origin, unit, best, distance, normal) &&
          (bestIndex < 0 || distance < best)) {
        best = distance;
        bestIndex = static_cast<int>(k);
      }
    }
    const auto hit = world.Raycast(origin, direction, maxDistance);
    ASSERT_EQ(hit.has_value(), bestIndex >= 0) << "ray " << i;
    if (!hit) continue;
    ++hits;
    EXPECT_EQ(hit->collider.index, static_cast<uint32_t>(bestIndex)) << "ray " << i;
    // Compared exactly, without a tolerance; this holds only while both sides normalise the
    // direction and compute the distance in the same way.
    EXPECT_EQ(hit->distance, best) << "ray " << i;
  }
  // Guards against a test that passes because nearly all rays miss.
  EXPECT_GT(hits, 200);
}

// The nearest hit by testing every collider: the lowest distance, the lowest index on a tie.
std::optional<RayHit> NearestByTestingAll(PhysicsWorld& world, const std::vector<ColliderId>& ids,
                                          const Vec3& origin, const Vec3& direction,
                                          float maxDistance, uint32_t mask) {
  // The reference applies the filters itself: enabled, layer and trigger come from the stored
  // definition, the trigger rule from the world's current settings. It returns nullopt if nothing
  // is hit, and ids must be in ascending index order for ties to resolve correctly.
  const Vec3 unit = direction / glm::length(direction);
  std::optional<RayHit> nearest;
  for (const ColliderId id : ids) {
    const ColliderDef& def = world.Get(id);
    if (!def.enabled || ((mask >> def.layer) & 1u) == 0) continue;
    if (def.isTrigger && !world.Settings().raysHitTriggers) continue;
    float distance;
    Vec3 normal;
    const float reach = nearest ? nearest->distance : maxDistance;
    if (!PosedShape::Make(def.shape, def.pose).Raycast(origin, unit, reach, distance, normal)) {
      continue;
    }
    // A shape at exactly the reach can still report a hit, so an equal distance has to be dropped
    // here or the later twin would replace the earlier one.
    if (nearest && distance == nearest->distance) continue;  // ids are in index order
    nearest = RayHit{origin + unit * distance, normal, distance, id, def.userData};
  }
  return nearest;
}

// One walk for several masks must give each mask the answer of testing every collider: the
// same collider (ties to the lower index), distance, point and normal, in a crowd of layers,
// triggers, disabled colliders and exact twins.
TEST(Raycast, RaycastEachAnswersEveryMaskAsTestingEveryColliderWould) {
  PhysicsSettings settings;
  settings.cellSize = 1.5f;
  PhysicsWorld world(settings);
  Random random(11);
  std::vector<ColliderId> ids;
  for (int i = 0; i < 250; ++i) {
    ColliderDef def;
    def.shape = random.Range(0, 2) == 0 ? Shape::HexPrism(random.Range(0.3f, 1.2f), 0.5f)
                                        : Shape::Capsule(random.Range(0.6f, 2.0f), 0.3f);
    def.pose.position =
        Vec3{random.Range(-8.0f, 8.0f), random.Range(-2.0f, 2.0f), random.Range(-8.0f, 8.0f)};
    def.layer = random.Range(0, 4);
    def.isTrigger = random.Range(0, 10) == 0;
    ids.push_back(world.CreateCollider(def));
    if (random.Range(0, 12) == 0) world.SetEnabled(ids.back(), false);
    // A twin on the next layer: wherever both count, the lower index must win the tie.
    if (i % 5 == 0) {
      // The twin shares shape, pose and trigger flag and moves to the next of the four layers,
      // with 3 wrapping to 0. Its definition is still enabled even when the first was just
      // switched off, and in that case the twin is the one to be found.
      def.layer = (def.layer + 1) % 4;
      ids.push_back(world.CreateCollider(def));
    }
  }
  // The sets mix single layers, overlapping masks and all layers. The zero mask in the second set
  // must come back empty while its neighbours in the same walk still get their hits.
  const uint32_t maskSets[][3] = {
      {1u << 0, PhysicsWorld::kAllLayers, 1u << 2},
      {0b0110u, 0b0011u, 0u},
      {PhysicsWorld::kAllLayers, 1u << 3, 0b1010u},
  };
  int hits = 0;
  for (int i = 0; i < 1500; ++i) {
    const Vec3 origin{random.Range(-10.0f, 10.0f), random.Range(2.5f, 5.0f),
                      random.Range(-10.0f, 10.0f)};
    Vec3 direction{random.Range(-0.4f, 0.4f), -1.0f, random.Range(-0.4f, 0.4f)};
    if (i % 3 == 0) direction = math::kDown;
    const float maxDistance = (i % 4 == 0) ? random.Range(1.0f, 8.0f) : PhysicsWorld::kInfinity;
    world.SetRaysHitTriggers(i % 2 == 0);
    const auto& masks = maskSets[static_cast<size_t>(i) % std::size(maskSets)];
    std::optional<RayHit> together[3];
    world.RaycastEach(origin, direction, maxDistance, masks, together);
    RayHit plain[3];
    // This overload reports through its return value: bit q is set when plain[q] was hit. Only
    // slots with their bit set are read below.
    const uint32_t found = world.RaycastEach(origin, direction, maxDistance, masks, plain);
    for (size_t q = 0; q < 3; ++q) {
      SCOPED_TRACE(testing::Message() << "ray " << i << " mask " << q);
      const auto expected = NearestByTestingAll(world, ids, origin, direction, maxDistance, masks[q]);
      const auto alone = world.Raycast(origin, direction, maxDistance, masks[q]);
      RayHit aloneInto;
      const bool foundAlone = world.Raycast(origin, direction, maxDistance, masks[q], aloneInto);
      ASSERT_EQ(together[q].has_value(), expected.has_value());
      ASSERT_EQ(alone.has_value(), expected.has_value());
      ASSERT_EQ(((found >> q) & 1u) != 0, expected.has_value());
      ASSERT_EQ(foundAlone, expected.has_value());
      if (!expected) continue;
      ++hits;
      // At this point all four answers are known to hold a hit. The casts give the elements of the
      // braced list one common pointer type, which the loop needs to deduce its range.
      for (const RayHit* hit : {static_cast<const RayHit*>(&*together[q]), &*alone,
                                static_cast<const RayHit*>(&plain[q]),
                                static_cast<const RayHit*>(&aloneInto)}) {
        EXPECT_EQ(hit->collider, expected->collider);
        EXPECT_EQ(hit->distance, expected->distance);
        EXPECT_EQ(hit->point, expected->point);
        EXPECT_EQ(hit->normal, expected->normal);
      }
    }
  }
  EXPECT_GT(hits, 500);
}

// Five masks with five slots agree in size, so only the number of masks can cause the throw. The
// pairs of unequal length are tried with more slots than masks and with fewer. Both overloads have
// to refuse.
TEST(Raycast, RaycastEachRejectsTooManyMasksOrMismatchedSlots) {
  PhysicsWorld world;
  const uint32_t five[5] = {1, 2, 4, 8, 16};
  std::optional<RayHit> slots[5];
  EXPECT_THROW(world.RaycastEach(Vec3{0.0f}, math::kDown, 1.0f, five, slots),
               std::invalid_argument);
  EXPECT_THROW(world.RaycastEach(Vec3{0.0f}, math::kDown, 1.0f, std::span(five, 2),
                                 std::span(slots, 3)),
               std::invalid_argument);
  RayHit plain[5];
  EXPECT_THROW(world.RaycastEach(Vec3{0.0f}, math::kDown, 1.0f, five, plain),
               std::invalid_argument);
  EXPECT_THROW(world.RaycastEach(Vec3{0.0f}, math::kDown, 1.0f, std::span(five, 2),
                                 std::span(plain, 1)),
               std::invalid_argument);
}

TEST(Raycast, DownwardRayOnALargeBoardTestsOnlyNearbyTiles) {
  // The same bound of 12 is used for both board sizes, so the work for one ray must not grow with
  // the board.
  for (int count : {10, 100}) {
    SCOPED_TRACE(count);
    PhysicsWorld world;
    const auto board = physics_test::BuildBoard(world, count, true);
    const Vec3 above = board.TileCenter(count / 2, count / 2) + Vec3{0.1f, 5.0f, 0.0f};
    const auto hit =
        world.Raycast(above, math::kDown, PhysicsWorld::kInfinity, 1u << physics_test::kTileLayer);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, board.Tile(count / 2, count / 2));
    EXPECT_LE(world.LastShapeTestCount(), 12u);
  }
}

TEST(Raycast, CollidersAddedFarAwayAreStillFound) {
  PhysicsWorld world;
  physics_test::BuildBoard(world, 5);
  ASSERT_TRUE(world.Raycast(Vec3{1.0f, 5.0f, 1.0f}, math::kDown));  // lays the grid out
  const ColliderId far =
      world.CreateCollider(DefOf(Shape::Sphere(1.0f), Vec3{500.0f, 0.0f, -300.0f}));
  auto hit = world.Raycast(Vec3{500.0f, 10.0f, -300.0f}, math::kDown);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, far);
  // Moved far away again after the grid was laid out: kept aside, still found.
  world.SetPosition(far, Vec3{-2000.0f, 0.0f, 4000.0f});
  hit = world.Raycast(Vec3{-2000.0f, 10.0f, 4000.0f}, math::kDown);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, far);
  // Starting at y = 1 and dropping 1 over the whole length of about 4472, the ray reaches y = 0 at
  // the sphere's centre, so it has to find the collider after a long stretch outside the grid.
  hit = world.Raycast(Vec3{0.0f, 1.0f, 0.0f}, glm::normalize(Vec3{-2000.0f, -1.0f, 4000.0f}));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, far);
}

}  // namespace
}  // namespace platform
