// A collision world told how many colliders are coming makes them without growing anything.
#include <gtest/gtest.h>

#include "allocation_counter.h"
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

}  // namespace
