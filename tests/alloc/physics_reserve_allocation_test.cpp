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

}  // namespace
