// A collision world told how many colliders are coming makes them without growing anything.
#include <gtest/gtest.h>

#include "allocation_counter.h"
#include "platform/core/scoped_engine_context.h"
#include "platform/physics/physics_world.h"

namespace {

using namespace platform;

TEST(PhysicsAllocations, ReservedCollidersAreMadeWithoutAllocating) {
  PhysicsWorld world;
  world.CreateCollider(ColliderDef{});  // one already there, then a board of 2000 more
  world.ReserveAdditional(2000);
  alloc_test::AllocationWindow window;
  for (int i = 0; i < 2000; ++i) {
    ColliderDef tile;
    tile.shape = Shape::HexPrism(0.5f, 0.5f);
    tile.pose.position = Vec3{static_cast<float>(i % 50), 0.0f, static_cast<float>(i / 50)};
    world.CreateCollider(tile);
  }
  EXPECT_EQ(window.Allocations(), 0u);
  EXPECT_EQ(world.ColliderCount(), 2001u);
}

// The first pickups dropped on a reserved board must not double the collider store: for a big
// board that copy is the largest allocation of a match.
TEST(PhysicsAllocations, AFewCollidersPastAReservationAreMadeWithoutAllocating) {
  PhysicsWorld world;
  world.ReserveAdditional(2000);
  for (int i = 0; i < 2000; ++i) {
    ColliderDef tile;
    tile.shape = Shape::HexPrism(0.5f, 0.5f);
    tile.pose.position = Vec3{static_cast<float>(i % 50), 0.0f, static_cast<float>(i / 50)};
    world.CreateCollider(tile);
  }
  alloc_test::AllocationWindow window;
  for (int i = 0; i < 32; ++i) {
    ColliderDef pickup;
    pickup.shape = Shape::Sphere(0.25f);
    pickup.isTrigger = true;
    pickup.pose.position = Vec3{static_cast<float>(i), 1.0f, 0.0f};
    world.CreateCollider(pickup);
  }
  EXPECT_EQ(window.Allocations(), 0u);
  EXPECT_EQ(world.ColliderCount(), 2032u);
}

// A board of tiles, filed in the grid by a first step.
void LayBoard(PhysicsWorld& world, size_t extra) {
  world.ReserveAdditional(400 + extra);
  for (int i = 0; i < 400; ++i) {
    ColliderDef tile;
    tile.shape = Shape::HexPrism(0.5f, 0.5f);
    tile.pose.position = Vec3{static_cast<float>(i % 20), 0.0f, static_cast<float>(i / 20)};
    world.CreateCollider(tile);
  }
  world.Step(1.0f / 60.0f);
}

// Pickups piled on one tile (its grid cell grows past its first room), then all taken away.
void PileAndClear(PhysicsWorld& world, std::vector<ColliderId>& pile, int count) {
  for (int i = 0; i < count; ++i) {
    ColliderDef pickup;
    pickup.shape = Shape::Sphere(0.25f);
    pickup.isTrigger = true;
    pickup.pose.position = Vec3{5.0f, 1.0f + 0.01f * static_cast<float>(i), 5.0f};
    pile.push_back(world.CreateCollider(pickup));
  }
  world.Step(1.0f / 60.0f);
  for (ColliderId id : pile) world.DestroyCollider(id);
  pile.clear();
  world.Step(1.0f / 60.0f);
}

// The next scene's world files its colliders into the grid cells an ended world grew, and frees
// destroyed colliders into a list that has their room: a pile as big as the last one's allocates
// nothing.
TEST(PhysicsAllocations, AWorldAfterAnEndedOneReusesItsGridCells) {
  ScopedEngineContext context;
  constexpr int kPile = 40;
  std::vector<ColliderId> pile;
  pile.reserve(kPile);
  {
    PhysicsWorld first;
    LayBoard(first, kPile);
    PileAndClear(first, pile, kPile);
  }
  PhysicsWorld second;
  LayBoard(second, kPile);
  alloc_test::AllocationWindow window;
  PileAndClear(second, pile, kPile);
  EXPECT_EQ(window.Allocations(), 0u);
  EXPECT_EQ(second.ColliderCount(), 400u);
}

}  // namespace
