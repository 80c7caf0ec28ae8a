#include "platform/physics/uniform_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// A move tells whether an item stays in its cells by comparing against the cell edges instead
// of dividing: at values a few steps of float precision either side of every edge, and past
// the grid's ends, it must file the item in exactly the cells a fresh insert would.
TEST(UniformGrid, MovesNearCellEdgesLandWhereAFreshInsertWould) {
  struct Case {
    const char* name;
    Aabb region;
    float cellSize;
  };
  const Case cases[] = {
      // Not a power of two, so the edges round.
      {"rounding edges", Aabb{Vec3{-3.3f, 0.0f, 1.7f}, Vec3{9.1f, 1.0f, 12.2f}}, 0.7f},
      // An edge at 0, where floats are densest.
      {"edge at zero", Aabb{Vec3{-6.0f, 0.0f, -4.0f}, Vec3{6.0f, 1.0f, 4.0f}}, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UniformGrid grid;
    grid.Reset(c.region, c.cellSize);
    const auto valuesNearEdges = [](float start, float size, int cells) {
      std::vector<float> values;
      for (int i = 0; i <= cells; ++i) {
        float value = start + static_cast<float>(i) * size;
        for (int k = 0; k < 3; ++k) value = std::nextafter(value, -INFINITY);
        for (int k = 0; k < 6; ++k) {
          values.push_back(value);
          value = std::nextafter(value, INFINITY);
        }
      }
      return values;
    };
    const std::vector<float> xs = valuesNearEdges(grid.MinX(), grid.CellSize(), grid.CellsX());
    const std::vector<float> zs = valuesNearEdges(grid.MinZ(), grid.CellSize(), grid.CellsZ());
    UniformGrid::CellRange range = grid.Insert(1, CellBox(0.0f, 2.0f));
    for (size_t i = 0; i < xs.size(); ++i) {
      const float z = zs[(i * 7) % zs.size()];
      // A point, then a box from it to a later edge value: both ends are tested either way.
      const Aabb boxes[] = {Aabb{Vec3{xs[i], 0.0f, z}, Vec3{xs[i], 1.0f, z}},
                            Aabb{Vec3{xs[i], 0.0f, z},
                                 Vec3{xs[(i + 5) % xs.size()], 1.0f, zs[(i * 7 + 9) % zs.size()]}}};
      for (const Aabb& box : boxes) {
        if (box.max.x < box.min.x || box.max.z < box.min.z) continue;
        UniformGrid fresh;
        fresh.Reset(c.region, c.cellSize);
        const UniformGrid::CellRange expected = fresh.Insert(1, box);
        range = grid.Update(1, range, box);
        ASSERT_EQ(range, expected)
            << "x " << box.min.x << ".." << box.max.x << " z " << box.min.z << ".." << box.max.z;
        // Listed once in each of its cells (or once outside), and nowhere else near.
        const size_t listings = range.outside ? 1
                                              : static_cast<size_t>(range.x1 - range.x0 + 1) *
                                                    (range.z1 - range.z0 + 1);
        EXPECT_EQ(SortedNear(grid, box), std::vector<uint32_t>(listings, 1));
      }
    }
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
