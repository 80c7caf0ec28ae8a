#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/physics/uniform_grid.h"

namespace platform {
namespace {

// A long thin region gets as many cells along one side as a grid may have: an item filed in
// the last of them is found there and leaves it again.
TEST(UniformGrid, FilesItemsInTheLastCellOfTheLongestRow) {
  UniformGrid grid;
  grid.Reset(Aabb{Vec3{0.0f}, Vec3{100000.0f, 1.0f, 1.0f}}, 1.0f);
  ASSERT_EQ(grid.CellsX(), UniformGrid::kMaxCells);
  const float lastCellX = grid.MinX() + grid.CellSize() * static_cast<float>(grid.CellsX() - 1);
  const Aabb farEnd{Vec3{lastCellX + 0.2f, 0.0f, 0.2f}, Vec3{lastCellX + 0.4f, 1.0f, 0.4f}};
  const auto itemsNear = [&] {
    std::vector<uint32_t> items;
    grid.ForEachNear(farEnd, [&](uint32_t item) { items.push_back(item); });
    return items;
  };
  const UniformGrid::CellRange range = grid.Insert(7, farEnd);
  EXPECT_FALSE(range.outside);
  EXPECT_EQ(range.x0, UniformGrid::kMaxCells - 1);
  EXPECT_EQ(itemsNear(), std::vector<uint32_t>{7});
  grid.Remove(7, range);
  EXPECT_TRUE(itemsNear().empty());
}

}  // namespace
}  // namespace platform
