#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "platform/physics/physics_world.h"
#include "tests/platform/physics/physics_test_board.h"

namespace platform {
namespace {

using physics_test::kTileLayer;
constexpr int kPropLayer = 3;
constexpr int kOtherLayer = 5;

// A board with walls and, on it, one of everything a straight-down or straight-up ray can
// meet: standing capsules, spheres, upright and tilted boxes, a disabled tile, triggers, props
// on other layers, and a sphere far off the board (kept outside the grid).
struct ColumnFixture {
  PhysicsWorld world;
  physics_test::TestBoard board;

  ColumnFixture() : board(physics_test::BuildBoard(world, 8, true)) {
    Add(Shape::Capsule(1.8f, 0.35f), board.TileCenter(2, 2) + Vec3{0.1f, 1.15f, 0.0f}, kPropLayer);
    Add(Shape::Capsule(1.8f, 0.35f), board.TileCenter(5, 4) + Vec3{0.0f, 3.0f, 0.2f}, kPropLayer);
    Add(Shape::Sphere(0.4f), board.TileCenter(3, 5) + Vec3{0.0f, 0.4f, 0.0f}, kPropLayer);
    Add(Shape::Sphere(0.3f), board.TileCenter(6, 1) + Vec3{0.2f, 0.8f, -0.1f}, kOtherLayer);
    Add(Shape::Box(Vec3{0.8f, 0.4f, 0.6f}), board.TileCenter(1, 6) + Vec3{0.0f, 0.45f, 0.0f},
        kPropLayer);
    Add(Shape::Box(Vec3{1.2f, 0.3f, 0.5f}), board.TileCenter(4, 2) + Vec3{0.0f, 1.0f, 0.0f},
        kOtherLayer, math::FromEulerDegrees(Vec3{20.0f, 35.0f, 0.0f}));
    // Leaning by less than the upright tolerance: still an upright box.
    Add(Shape::Box(Vec3{0.7f, 0.2f, 0.7f}), board.TileCenter(6, 6) + Vec3{0.0f, 0.6f, 0.0f},
        kPropLayer, math::FromEulerDegrees(Vec3{0.00005f, 10.0f, 0.0f}));
    triggerSphere = Add(Shape::Sphere(0.5f), board.TileCenter(4, 6) + Vec3{0.0f, 1.5f, 0.0f},
                        kPropLayer);
    world.SetTrigger(triggerSphere, true);
    world.SetEnabled(board.Tile(3, 3), false);
    // An exact twin of a tile on another layer: where both count, the lower index wins.
    ColliderDef twin = world.Get(board.Tile(5, 5));
    twin.layer = kOtherLayer;
    world.CreateCollider(twin);
    Add(Shape::Sphere(1.0f), Vec3{900.0f, 0.0f, -700.0f}, kPropLayer);
    world.Raycast(Vec3{0.0f, 5.0f, 0.0f}, math::kDown);  // lays the grid out
    // Moved off the grid after it was laid out: kept in the grid's outside list.
    const ColliderId stray = Add(Shape::Sphere(1.0f), board.TileCenter(1, 1), kPropLayer);
    world.SetPosition(stray, Vec3{-800.0f, 0.0f, 600.0f});
  }

  ColliderId Add(const Shape& shape, const Vec3& at, int layer, const Quat& rotation = Quat{1, 0, 0, 0}) {
    ColliderDef def;
    def.shape = shape;
    def.pose = Pose{at, rotation};
    def.layer = layer;
    def.userData = 1000 + world.ColliderCount();
    return world.CreateCollider(def);
  }

  // The spots of one tile where rays are most likely to slip or split: its centre, its six
  // corners, the middle of each side and just beyond it (within the seam tolerance), and just
  // inside and outside the corners.
  std::vector<Vec2> SpotsOfTile(int x, int z) const {
    const Vec3 c = board.TileCenter(x, z);
    const float circumradius = board.tileSize / Shape::kSqrt3;
    std::vector<Vec2> spots{{c.x, c.z}};
    for (int k = 0; k < 6; ++k) {
      const float angle = glm::radians(90.0f + 60.0f * static_cast<float>(k));
      const Vec2 toCorner{std::cos(angle), std::sin(angle)};
      const float nextAngle = angle + glm::radians(60.0f);
      const Vec2 toNext{std::cos(nextAngle), std::sin(nextAngle)};
      const Vec2 corner = Vec2{c.x, c.z} + toCorner * circumradius;
      spots.push_back(corner);
      const Vec2 sideMiddle = (toCorner + toNext) * (circumradius * 0.5f);
      spots.push_back(Vec2{c.x, c.z} + sideMiddle);
      spots.push_back(Vec2{c.x, c.z} + sideMiddle * (1.0f + 1e-6f));
      spots.push_back(Vec2{c.x, c.z} + toCorner * (circumradius * (1.0f - 1e-6f)));
      spots.push_back(Vec2{c.x, c.z} + toCorner * (circumradius * (1.0f + 1e-6f)));
    }
    return spots;
  }

  ColliderId triggerSphere;
};

std::string Describe(const std::optional<RayHit>& hit) {
  if (!hit) return "miss";
  return "collider " + std::to_string(hit->collider.index) + " at " +
         std::to_string(hit->distance);
}

// memcpy rather than std::bit_cast: the browser build's standard library has no bit_cast.
uint32_t Bits(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Same collider, user data, and distance, point and normal to the bit (a -0 is not a +0).
void ExpectSameHit(const std::optional<RayHit>& column, const std::optional<RayHit>& walked) {
  ASSERT_EQ(column.has_value(), walked.has_value())
      << "column: " << Describe(column) << ", walk: " << Describe(walked);
  if (!column) return;
  EXPECT_EQ(column->collider, walked->collider);
  EXPECT_EQ(column->userData, walked->userData);
  EXPECT_EQ(Bits(column->distance), Bits(walked->distance)) << column->distance;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Bits(column->point[i]), Bits(walked->point[i])) << "point " << i;
    EXPECT_EQ(Bits(column->normal[i]), Bits(walked->normal[i])) << "normal " << i;
  }
}

struct ColumnCast {
  Vec3 origin;
  Vec3 direction;
  float maxDistance;
};

// Casts once by the column path and once by the general grid walk, for one to three masks at
// once, and expects the same answers.
int CompareBothWays(PhysicsWorld& world, const ColumnCast& cast) {
  static const std::vector<std::vector<uint32_t>> kMaskSets = {
      {1u << kTileLayer},
      {PhysicsWorld::kAllLayers},
      {1u << kPropLayer},
      {1u << kTileLayer, PhysicsWorld::kAllLayers},
      {(1u << kOtherLayer) | (1u << kTileLayer), 1u << kPropLayer, 0u},
  };
  int hits = 0;
  for (const std::vector<uint32_t>& masks : kMaskSets) {
    std::optional<RayHit> column[3], walked[3];
    const std::span<std::optional<RayHit>> columnHits(column, masks.size());
    const std::span<std::optional<RayHit>> walkedHits(walked, masks.size());
    world.SetColumnRays(true);
    world.RaycastEach(cast.origin, cast.direction, cast.maxDistance, masks, columnHits);
    world.SetColumnRays(false);
    world.RaycastEach(cast.origin, cast.direction, cast.maxDistance, masks, walkedHits);
    for (size_t q = 0; q < masks.size(); ++q) {
      SCOPED_TRACE(testing::Message() << masks.size() << " masks, mask " << q);
      ExpectSameHit(column[q], walked[q]);
      if (column[q]) ++hits;
    }
  }
  world.SetColumnRays(true);
  return hits;
}

// Down from above, down from the exact top face, from inside a tile, from between the
// board and the props, up from below, with a reach that ends short, exactly at, or past the
// tile top, and with a direction that is not unit length.
std::vector<ColumnCast> CastsThrough(const Vec2& spot) {
  const auto at = [&](float y) { return Vec3{spot.x, y, spot.y}; };
  return {
      {at(5.0f), math::kDown, PhysicsWorld::kInfinity},
      {at(5.0f), Vec3{0.0f, -3.0f, 0.0f}, PhysicsWorld::kInfinity},
      {at(0.0f), math::kDown, PhysicsWorld::kInfinity},
      {at(-0.1f), math::kDown, PhysicsWorld::kInfinity},
      {at(0.7f), math::kDown, 0.7f},
      {at(0.7f), math::kDown, 0.69f},
      {at(2.5f), math::kDown, 2.0f},
      {at(-3.0f), math::kUp, PhysicsWorld::kInfinity},
      {at(-3.0f), math::kUp, 2.75f},
      {at(-0.5f), math::kUp, PhysicsWorld::kInfinity},
      {at(1.0f), math::kUp, PhysicsWorld::kInfinity},
  };
}

TEST(ColumnRay, AgreesWithTheGridWalkAtTheSpotsWhereTilesMeet) {
  ColumnFixture f;
  int hits = 0;
  for (const auto& [x, z] : {std::pair{0, 0}, {3, 3}, {2, 2}, {4, 5}, {7, 7}, {5, 5}, {7, 0}}) {
    for (const Vec2& spot : f.SpotsOfTile(x, z)) {
      for (const ColumnCast& cast : CastsThrough(spot)) {
        SCOPED_TRACE(testing::Message() << "tile " << x << "," << z << " ray from ("
                                        << cast.origin.x << ", " << cast.origin.y << ", "
                                        << cast.origin.z << ") dir y " << cast.direction.y);
        hits += CompareBothWays(f.world, cast);
      }
    }
  }
  EXPECT_GT(hits, 1000);  // the spots lie on the board: most casts must meet something
}

TEST(ColumnRay, AgreesWithTheGridWalkOnCellBordersOffTheBoardAndOverProps) {
  ColumnFixture f;
  const UniformGrid& grid = f.world.Grid();
  ASSERT_EQ(grid.OutsideCount(), 1u);
  std::vector<Vec2> spots;
  // Exactly on cell borders, and on the grid's own outer edge.
  for (int k = 0; k <= 4; ++k) {
    const float border = grid.MinX() + grid.CellSize() * static_cast<float>(k);
    spots.push_back(Vec2{border, f.board.TileCenter(2, 3).z});
    spots.push_back(Vec2{f.board.TileCenter(3, 2).x, grid.MinZ() + grid.CellSize() * k});
  }
  spots.push_back(Vec2{grid.MinX(), grid.MinZ()});
  spots.push_back(Vec2{grid.MinX() - 0.01f, f.board.TileCenter(0, 3).z});
  // Off the board, on the walls, and at the far spheres in and outside the grid.
  spots.push_back(Vec2{-0.5f, f.board.TileCenter(0, 3).z});
  spots.push_back(Vec2{f.board.TileCenter(3, 0).x, 0.0f});
  spots.push_back(Vec2{900.0f, -700.0f});
  spots.push_back(Vec2{-800.0f, 600.0f});
  spots.push_back(Vec2{-800.0f + 0.99f, 600.0f});
  // Through each prop: its centre, and just inside and outside its reach.
  for (const Vec3& prop : {f.board.TileCenter(2, 2) + Vec3{0.1f, 0, 0}, f.board.TileCenter(3, 5),
                           f.board.TileCenter(6, 1) + Vec3{0.2f, 0, -0.1f}, f.board.TileCenter(1, 6),
                           f.board.TileCenter(4, 2), f.board.TileCenter(6, 6),
                           f.board.TileCenter(4, 6), f.board.TileCenter(5, 4) + Vec3{0, 0, 0.2f}}) {
    for (const float dx : {0.0f, 0.29f, 0.3499f, 0.35f, 0.3501f, 0.4f, 0.41f}) {
      spots.push_back(Vec2{prop.x + dx, prop.z});
      spots.push_back(Vec2{prop.x, prop.z - dx});
    }
  }
  int hits = 0;
  for (const Vec2& spot : spots) {
    for (const ColumnCast& cast : CastsThrough(spot)) {
      SCOPED_TRACE(testing::Message() << "ray from (" << cast.origin.x << ", " << cast.origin.y
                                      << ", " << cast.origin.z << ") dir y " << cast.direction.y);
      hits += CompareBothWays(f.world, cast);
    }
  }
  EXPECT_GT(hits, 300);
}

TEST(ColumnRay, AgreesWithTheGridWalkAnywhereOnTheBoardWithTriggersOnOrOff) {
  ColumnFixture f;
  Random random(19);
  int hits = 0;
  for (int i = 0; i < 3000; ++i) {
    f.world.SetRaysHitTriggers(i % 2 == 0);
    const Vec2 spot{random.Range(-1.5f, 8.5f), random.Range(-1.5f, 8.0f)};
    const bool up = i % 5 == 0;
    const ColumnCast cast{Vec3{spot.x, up ? -2.0f : random.Range(-0.3f, 4.0f), spot.y},
                          up ? math::kUp : math::kDown,
                          i % 3 == 0 ? random.Range(0.0f, 4.0f) : PhysicsWorld::kInfinity};
    SCOPED_TRACE(testing::Message() << "ray " << i);
    hits += CompareBothWays(f.world, cast);
  }
  EXPECT_GT(hits, 5000);
}

// A prop moved or toggled after the grid was laid out is found where it now is, and no longer
// where it was.
TEST(ColumnRay, FollowsCollidersMovedOrToggledAfterTheGridWasLaidOut) {
  ColumnFixture f;
  const Vec3 tile = f.board.TileCenter(1, 1);
  const ColliderId ball = f.Add(Shape::Sphere(0.3f), tile + Vec3{0.0f, 2.0f, 0.0f}, kPropLayer);
  const Vec3 above = tile + Vec3{0.0f, 5.0f, 0.0f};
  EXPECT_EQ(f.world.Raycast(above, math::kDown)->collider, ball);
  f.world.SetPosition(ball, f.board.TileCenter(6, 2) + Vec3{0.0f, 2.0f, 0.0f});
  EXPECT_EQ(f.world.Raycast(above, math::kDown)->collider, f.board.Tile(1, 1));
  EXPECT_EQ(f.world.Raycast(f.board.TileCenter(6, 2) + Vec3{0.0f, 5.0f, 0.0f}, math::kDown)->collider,
            ball);
  f.world.SetEnabled(f.board.Tile(1, 1), false);
  EXPECT_FALSE(f.world.Raycast(above, math::kDown, PhysicsWorld::kInfinity, 1u << kTileLayer));
  CompareBothWays(f.world, ColumnCast{above, math::kDown, PhysicsWorld::kInfinity});
}

// Tiles moved, turned, made another shape, removed or added after rays have run: the column
// path still gives the walk's answers around each change.
TEST(ColumnRay, AgreesWithTheGridWalkAfterTilesChange) {
  ColumnFixture f;
  struct Change {
    const char* what;
    Vec3 (*apply)(ColumnFixture&);  // returns a spot near the change
  };
  const Change changes[] = {
      {"a tile moved by half its width",
       [](ColumnFixture& c) {
         const Vec3 to = c.board.TileCenter(2, 5) + Vec3{0.5f, 0.0f, 0.0f};
         c.world.SetPose(c.board.Tile(2, 5), Pose{to, math::Identity()});
         return to;
       }},
      {"a tile turned about its axis",
       [](ColumnFixture& c) {
         const Vec3 at = c.board.TileCenter(6, 3);
         c.world.SetPose(c.board.Tile(6, 3), Pose{at, math::FromEulerDegrees(Vec3{0.0f, 30.0f, 0.0f})});
         return at;
       }},
      {"a tile made a box",
       [](ColumnFixture& c) {
         c.world.SetShape(c.board.Tile(4, 4), Shape::Box(Vec3{0.6f, 0.5f, 0.6f}));
         return c.board.TileCenter(4, 4);
       }},
      {"the box made a tile again, a larger one",
       [](ColumnFixture& c) {
         c.world.SetShape(c.board.Tile(4, 4), Shape::HexPrismFromWidth(1.3f, 0.5f));
         return c.board.TileCenter(4, 4);
       }},
      {"a tile removed",
       [](ColumnFixture& c) {
         c.world.DestroyCollider(c.board.Tile(1, 3));
         return c.board.TileCenter(1, 3);
       }},
      {"a tile added over another",
       [](ColumnFixture& c) {
         ColliderDef def = c.world.Get(c.board.Tile(5, 2));
         def.pose.position += Vec3{0.3f, 0.4f, 0.2f};
         c.world.CreateCollider(def);
         return def.pose.position;
       }},
  };
  Random random(5);
  int hits = 0;
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    CompareBothWays(f.world, ColumnCast{Vec3{1.0f, 5.0f, 1.0f}, math::kDown, PhysicsWorld::kInfinity});
    const Vec3 near = change.apply(f);
    for (int i = 0; i < 60; ++i) {
      const Vec2 spot{near.x + random.Range(-1.2f, 1.2f), near.z + random.Range(-1.2f, 1.2f)};
      for (const ColumnCast& cast : CastsThrough(spot)) hits += CompareBothWays(f.world, cast);
    }
  }
  EXPECT_GT(hits, 1000);
}

}  // namespace
}  // namespace platform
