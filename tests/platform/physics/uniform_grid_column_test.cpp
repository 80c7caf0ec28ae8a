#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "platform/core/random.h"
#include "platform/physics/uniform_grid.h"

namespace platform {
namespace {

constexpr float kMargin = 1e-3f;

// A grid and, beside it, what it should hold: every item's bounds, whether it is pinned, and the
// cells it was filed in.
struct GridModel {
  UniformGrid grid;
  std::map<uint32_t, Aabb> bounds;
  std::map<uint32_t, bool> pinned;
  std::map<uint32_t, UniformGrid::CellRange> ranges;

  GridModel() { grid.Reset(Aabb{Vec3{0.0f}, Vec3{12.0f, 1.0f, 10.0f}}, 2.0f); }

  void Insert(uint32_t item, const Aabb& box, bool isPinned) {
    bounds[item] = box;
    pinned[item] = isPinned;
    ranges[item] = grid.Insert(item, box, isPinned);
  }
  void Move(uint32_t item, const Aabb& box) {
    bounds[item] = box;
    ranges[item] = grid.Update(item, ranges[item], box, pinned[item]);
  }
  void Remove(uint32_t item) {
    grid.Remove(item, ranges[item]);
    bounds.erase(item);
    pinned.erase(item);
    ranges.erase(item);
  }
  void Refresh() {
    grid.RefreshColumnTable(kMargin, [&](uint32_t item) -> const Aabb& { return bounds.at(item); });
  }

  // The cell under (x, z) as the grid's own arithmetic finds it, or false off the grid.
  bool CellUnder(float x, float z, int& cx, int& cz) const {
    const float maxX = grid.MinX() + grid.CellSize() * static_cast<float>(grid.CellsX());
    const float maxZ = grid.MinZ() + grid.CellSize() * static_cast<float>(grid.CellsZ());
    if (x < grid.MinX() || x > maxX || z < grid.MinZ() || z > maxZ) return false;
    const auto cellOf = [](float units, int count) {
      if (units < 0.0f) return 0;
      return units >= static_cast<float>(count - 1) ? count - 1 : static_cast<int>(units);
    };
    cx = cellOf((x - grid.MinX()) / grid.CellSize(), grid.CellsX());
    cz = cellOf((z - grid.MinZ()) / grid.CellSize(), grid.CellsZ());
    return true;
  }

  // Checks ColumnAt(x, z) against the model: the unpinned items filed in the cell under (x, z),
  // once each, and among the sub-cell's pinned items, once each, every pinned one filed there
  // whose widened bounds hold (x, z).
  void ExpectColumnAt(float x, float z) const {
    SCOPED_TRACE(testing::Message() << "at (" << x << ", " << z << ")");
    const UniformGrid::Column column = grid.ColumnAt(x, z);
    std::multiset<uint32_t> expectedOthers, others(column.others.begin(), column.others.end());
    std::set<uint32_t> expectedPinned, foundPinned;
    int cx = 0, cz = 0;
    if (CellUnder(x, z, cx, cz)) {
      for (const auto& [item, range] : ranges) {
        if (range.outside || cx < range.x0 || cx > range.x1 || cz < range.z0 || cz > range.z1) continue;
        if (!pinned.at(item)) {
          expectedOthers.insert(item);
          continue;
        }
        const Aabb loose = bounds.at(item).Inflated(kMargin);
        if (x >= loose.min.x && x <= loose.max.x && z >= loose.min.z && z <= loose.max.z) {
          expectedPinned.insert(item);
        }
      }
    }
    EXPECT_EQ(others, expectedOthers);
    std::multiset<uint32_t> entries;
    for (const uint32_t item : column.pinned) {
      entries.insert(item);
      ASSERT_TRUE(pinned.count(item) && pinned.at(item)) << "item " << item;
      const Aabb loose = bounds.at(item).Inflated(kMargin);
      if (x >= loose.min.x && x <= loose.max.x && z >= loose.min.z && z <= loose.max.z) {
        foundPinned.insert(item);
      }
    }
    for (const uint32_t item : entries) EXPECT_EQ(entries.count(item), 1u) << "item " << item;
    EXPECT_EQ(foundPinned, expectedPinned);
  }

  // The points most likely to fall between sub-cells, cells or footprints: their borders, a
  // hair to either side, and random points, over the grid and just past it.
  std::vector<Vec2> ProbePoints(Random& random) const {
    std::vector<Vec2> points;
    const float sub = grid.CellSize() / static_cast<float>(UniformGrid::kColumnSplit);
    const float width = grid.CellSize() * static_cast<float>(grid.CellsX());
    const float depth = grid.CellSize() * static_cast<float>(grid.CellsZ());
    for (float along = 0.0f; along <= width + 1e-3f; along += sub) {
      for (const float nudge : {-1e-4f, 0.0f, 1e-4f}) {
        const float x = grid.MinX() + along + nudge;
        points.push_back(Vec2{x, grid.MinZ() + random.Range(0.0f, depth)});
        points.push_back(Vec2{x, grid.MinZ() + std::floor(random.Range(0.0f, depth / sub)) * sub});
      }
    }
    for (const auto& [item, box] : bounds) {
      const Aabb loose = box.Inflated(kMargin);
      for (const float x : {loose.min.x, loose.max.x, std::nextafter(loose.max.x, 1e9f)}) {
        for (const float z : {loose.min.z, loose.max.z, std::nextafter(loose.min.z, -1e9f)}) {
          points.push_back(Vec2{x, z});
        }
      }
    }
    for (int i = 0; i < 300; ++i) {
      points.push_back(Vec2{random.Range(grid.MinX() - 1.0f, grid.MinX() + width + 1.0f),
                            random.Range(grid.MinZ() - 1.0f, grid.MinZ() + depth + 1.0f)});
    }
    return points;
  }

  void ExpectEveryColumn(Random& random) {
    Refresh();
    for (const Vec2& point : ProbePoints(random)) ExpectColumnAt(point.x, point.y);
  }
};

Aabb Box(float x, float z, float halfX, float halfZ) {
  return Aabb{Vec3{x - halfX, -0.5f, z - halfZ}, Vec3{x + halfX, 0.0f, z + halfZ}};
}

// Pinned and unpinned items filed together, then the changes that reorder a cell's lists:
// removing pinned items from the front part and unpinned ones behind it, moving pinned items
// within their cells and across them, and moving unpinned ones. After each, every column holds
// what it should.
TEST(UniformGridColumn, HoldsWhatItShouldThroughInsertsRemovalsAndMoves) {
  GridModel model;
  Random random(7);
  uint32_t next = 0;
  for (float z = 0.5f; z < 10.0f; z += 0.87f) {
    for (float x = 0.3f; x < 12.0f; x += 1.0f) model.Insert(next++, Box(x, z, 0.5f, 0.58f), true);
  }
  const uint32_t firstLoose = next;
  for (int i = 0; i < 12; ++i) {
    model.Insert(next++, Box(random.Range(0.0f, 12.0f), random.Range(0.0f, 10.0f), 0.3f, 0.3f), false);
  }
  {
    SCOPED_TRACE("as filed");
    model.ExpectEveryColumn(random);
  }

  struct Change {
    const char* what;
    void (*apply)(GridModel&, uint32_t firstLoose);
  };
  const Change changes[] = {
      {"pinned ones removed",
       [](GridModel& m, uint32_t) {
         for (const uint32_t item : {0u, 5u, 17u, 18u, 40u}) m.Remove(item);
       }},
      {"unpinned ones removed",
       [](GridModel& m, uint32_t loose) {
         m.Remove(loose);
         m.Remove(loose + 3);
       }},
      {"a pinned one nudged within its cells",
       [](GridModel& m, uint32_t) { m.Move(20, Box(m.bounds.at(20).min.x + 0.51f, 2.3f, 0.5f, 0.58f)); }},
      {"pinned ones moved across cells",
       [](GridModel& m, uint32_t) {
         m.Move(21, Box(9.5f, 8.5f, 0.5f, 0.58f));
         m.Move(30, Box(1.0f, 1.0f, 0.5f, 0.58f));
       }},
      {"unpinned ones moved",
       [](GridModel& m, uint32_t loose) {
         m.Move(loose + 1, Box(3.9f, 4.1f, 0.3f, 0.3f));
         m.Move(loose + 2, Box(11.9f, 0.1f, 0.3f, 0.3f));
       }},
      {"new ones of both kinds",
       [](GridModel& m, uint32_t) {
         m.Insert(500, Box(6.0f, 5.0f, 0.5f, 0.58f), true);
         m.Insert(501, Box(6.0f, 5.0f, 0.2f, 0.2f), false);
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.apply(model, firstLoose);
    model.ExpectEveryColumn(random);
  }
}

// A grid that hands its lists to another and the one that takes them: the second, reset over
// another region, fills its table afresh and answers for its own items only.
// A long thin region gets as many cells along one side as a grid may have: an item filed in
// the last of them is found there and leaves it again.
TEST(UniformGridColumn, FilesItemsInTheLastCellOfTheLongestRow) {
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

TEST(UniformGridColumn, ListsHandedOnServeTheNextGridsOwnItems) {
  GridModel first;
  first.Insert(1, Box(3.0f, 3.0f, 0.5f, 0.58f), true);
  first.Insert(2, Box(3.2f, 3.1f, 0.3f, 0.3f), false);
  first.Refresh();
  ASSERT_EQ(first.grid.ColumnAt(3.0f, 3.0f).pinned.size(), 1u);

  GridModel second;
  second.grid.AdoptCells(first.grid.TakeCells());
  second.grid.Reset(Aabb{Vec3{-4.0f, 0.0f, -4.0f}, Vec3{4.0f, 1.0f, 4.0f}}, 2.0f);
  second.Insert(7, Box(-1.0f, -1.0f, 0.5f, 0.58f), true);
  Random random(3);
  second.ExpectEveryColumn(random);
}

}  // namespace
}  // namespace platform
