#include "platform/physics/uniform_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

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

// The items a query near `bounds` reports, in increasing order (duplicates kept: the boxes
// below lie inside one cell each, so an item reported twice is one filed twice).
std::vector<uint32_t> SortedNear(const UniformGrid& grid, const Aabb& bounds) {
  std::vector<uint32_t> items;
  grid.ForEachNear(bounds, [&](uint32_t item) { items.push_back(item); });
  std::sort(items.begin(), items.end());
  return items;
}

// A small box inside the unit cell whose low corner is (x, z).
Aabb CellBox(float x, float z) {
  return Aabb{Vec3{x + 0.1f, 0.0f, z + 0.1f}, Vec3{x + 0.4f, 1.0f, z + 0.4f}};
}

// Cells share one array: a cell crowded past its room moves its items to a larger run, and
// neither it nor its neighbours lose, keep or mix up an item, whether the grid was laid out
// from counts or filled as it comes, and whether the items arrive new or moving.
TEST(UniformGrid, CrowdedCellsKeepTheirItemsAndTheirNeighbours) {
  struct Case {
    const char* name;
    bool counted;
    bool moving;
  };
  const Case cases[] = {{"filled as it comes", false, false},
                        {"laid out from counts", true, false},
                        {"moving in", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UniformGrid grid;
    grid.Reset(Aabb{Vec3{0.0f}, Vec3{4.0f, 1.0f, 4.0f}}, 1.0f);
    const Aabb crowded = CellBox(1.0f, 1.0f);
    const Aabb left = CellBox(0.0f, 1.0f);
    const Aabb right = CellBox(2.0f, 1.0f);
    const Aabb far = CellBox(3.0f, 3.0f);
    constexpr uint32_t kCrowd = 3 * UniformGrid::kCellHeadroom + 5;
    if (c.counted) {
      for (uint32_t i = 0; i < kCrowd; ++i) grid.Count(crowded);
      grid.Count(left);
      grid.Count(right);
      grid.LayOut();
    }
    grid.Insert(100, left);
    grid.Insert(200, right);
    std::vector<UniformGrid::CellRange> ranges;
    std::vector<uint32_t> expected;
    for (uint32_t i = 0; i < kCrowd; ++i) {
      // A moving item comes from a far cell, as a character walking in does.
      UniformGrid::CellRange range = grid.Insert(i, c.moving ? far : crowded);
      if (c.moving) range = grid.Update(i, range, crowded);
      ranges.push_back(range);
      expected.push_back(i);
    }
    EXPECT_EQ(SortedNear(grid, crowded), expected);
    EXPECT_EQ(SortedNear(grid, left), std::vector<uint32_t>{100});
    EXPECT_EQ(SortedNear(grid, right), std::vector<uint32_t>{200});
    EXPECT_TRUE(SortedNear(grid, far).empty());
    for (uint32_t i = 0; i < kCrowd; i += 2) grid.Remove(i, ranges[i]);
    std::erase_if(expected, [](uint32_t i) { return i % 2 == 0; });
    EXPECT_EQ(SortedNear(grid, crowded), expected);
    EXPECT_EQ(SortedNear(grid, left), std::vector<uint32_t>{100});
  }
}

// A grid that takes an ended one's storage starts empty at its Reset, whatever the old one held.
TEST(UniformGrid, AdoptedStorageStartsEmpty) {
  UniformGrid ended;
  ended.Reset(Aabb{Vec3{0.0f}, Vec3{4.0f, 1.0f, 4.0f}}, 1.0f);
  for (uint32_t i = 0; i < 20; ++i) ended.Insert(i, CellBox(1.0f, 1.0f));
  UniformGrid next;
  next.AdoptCells(ended.TakeCells());
  EXPECT_TRUE(SortedNear(ended, CellBox(1.0f, 1.0f)).empty());
  next.Reset(Aabb{Vec3{0.0f}, Vec3{4.0f, 1.0f, 4.0f}}, 1.0f);
  EXPECT_TRUE(SortedNear(next, CellBox(1.0f, 1.0f)).empty());
  next.Insert(42, CellBox(1.0f, 1.0f));
  EXPECT_EQ(SortedNear(next, CellBox(1.0f, 1.0f)), std::vector<uint32_t>{42});
}

}  // namespace
}  // namespace platform
