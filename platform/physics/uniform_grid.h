#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/aabb.h"

namespace platform {

// Broad phase: a uniform grid of columns over the xz plane (the world is a flat board, so
// height does not split cells). Each item sits in every cell its bounds touch; items whose
// bounds leave the grid's region are kept in a short "outside" list that every query also
// visits. Queries may report an item more than once; callers de-duplicate.
class UniformGrid {
 public:
  // Every collider keeps one or two, so they are stored in 16 bits: no grid has more than
  // kMaxCells cells along a side.
  struct CellRange {
    uint16_t x0 = 1, z0 = 1, x1 = 0, z1 = 0;  // inclusive; empty when x1 < x0
    bool outside = false;
    bool operator==(const CellRange&) const = default;
  };

  // Lays an empty grid over the xz extent of `region`, with cells of at least `cellSize`,
  // grown so that the grid holds at most kMaxCells cells.
  void Reset(const Aabb& region, float cellSize);

  bool Covers(const Aabb& bounds) const;
  // A pinned item is one that stays put (the caller says which): each cell lists its pinned
  // items first, and a table of sub-cells lists them again, more finely, for column queries.
  CellRange Insert(uint32_t item, const Aabb& bounds, bool pinned = false);
  void Remove(uint32_t item, const CellRange& range);
  // Re-files an item whose bounds changed; does nothing when it stays in the same cells (a
  // pinned item's table entries are worked out again all the same). `pinned` is as it was filed.
  CellRange Update(uint32_t item, const CellRange& range, const Aabb& bounds, bool pinned = false);

  size_t OutsideCount() const { return outside_.size(); }
  float CellSize() const { return cellSize_; }
  float MinX() const { return minX_; }  // where cell column 0 starts
  float MinZ() const { return minZ_; }
  int CellsX() const { return cellsX_; }
  int CellsZ() const { return cellsZ_; }

  // Calls visit(item) for the items of every cell that `bounds` touches, then for the
  // outside items.
  template <typename Visit>
  void ForEachNear(const Aabb& bounds, Visit&& visit) const;

  // Walks the cells that the ray crosses, nearest first, calling
  // visitCell(items, tEnter, tExit) with the ray's parameter range inside that cell; the walk
  // stops when it returns false. The outside items come first, as one pseudo-cell whose range
  // ends at 0 (nothing in it lets the walk stop early). `direction` is unit
  // length; maxDistance may be infinite.
  template <typename VisitCell>
  void ForEachAlongRay(const Vec3& origin, const Vec3& direction, float maxDistance,
                       VisitCell&& visitCell) const;
  // What a ray straight up or down through (x, z) meets: the outside items, and the items of
  // the one cell under (x, z) (none when (x, z) lies off the grid): its unpinned ones, and of
  // its pinned ones those of the sub-cell under (x, z), among which is every one whose bounds,
  // widened by the table's margin, hold (x, z) in x and z. No item is in two of these.
  struct Column {
    std::span<const uint32_t> pinned;
    std::span<const uint32_t> others;
  };
  std::span<const uint32_t> OutsideItems() const { return outside_; }
  // Only while the table is up to date (see RefreshColumnTable).
  Column ColumnAt(float x, float z) const;
  // Files the pinned items in the sub-cells their bounds widened by `margin` touch, when an
  // insert, removal or update of a pinned item, or a reset, has left the table out of date.
  // boundsOf(item) gives an item's bounds, which for a pinned item change only through Update.
  template <typename BoundsOf>
  void RefreshColumnTable(float margin, BoundsOf&& boundsOf);

  // The lists a grid files into, kept with the room they grew to.
  struct Storage {
    std::vector<std::vector<uint32_t>> cells;
    std::vector<uint32_t> pinnedCounts;
    std::vector<uint32_t> columnStarts;
    std::vector<uint32_t> columnItems;
  };
  // Hands the lists, room included, to another grid (see AdoptCells) and leaves this one
  // without cells until its next Reset.
  Storage TakeCells();
  // Takes lists another grid let go of, for its next Reset to reuse; only while it has none.
  void AdoptCells(Storage storage);

  static constexpr int kMaxCells = 1 << 16;
  static_assert(kMaxCells - 1 <= UINT16_MAX, "cell coordinates must fit a CellRange");
  // Free slots a cell keeps after each new collider, for moving colliders passing through.
  static constexpr size_t kCellHeadroom = 8;
  // The column table splits each cell into this many sub-cells along x and along z.
  static constexpr int kColumnSplit = 2;

 private:
  CellRange RangeOf(const Aabb& bounds) const;
  int CellX(float x) const { return CellOf((x - minX_) / cellSize_, cellsX_); }
  int CellZ(float z) const { return CellOf((z - minZ_) / cellSize_, cellsZ_); }
  // floor(cells) clamped to 0..count − 1, without the library floor call: truncation is floor
  // for the values left after the clamps.
  static int CellOf(float cells, int count) {
    if (cells < 0.0f) return 0;
    const float last = static_cast<float>(count - 1);
    return cells >= last ? count - 1 : static_cast<int>(cells);
  }
  const std::vector<uint32_t>& Cell(int x, int z) const {
    return cells_[static_cast<size_t>(z * cellsX_ + x)];
  }
  size_t CellIndex(int x, int z) const { return static_cast<size_t>(z * cellsX_ + x); }
  // The sub-cell along one axis, inside cell `cell`, of a coordinate `units` cell sizes past the
  // grid's start. Monotonic in `units`, so an item filed by the ends of its widened bounds is
  // found from any point between them.
  static int SubCellOf(float units, int cell) {
    return CellOf((units - static_cast<float>(cell)) * static_cast<float>(kColumnSplit),
                  kColumnSplit);
  }
  void EraseItem(size_t cell, uint32_t item);
  CellRange Place(uint32_t item, const Aabb& bounds, bool keepHeadroom, bool pinned);
  static void Push(std::vector<uint32_t>& list, uint32_t item, bool keepHeadroom);

  float minX_ = 0.0f, minZ_ = 0.0f, maxX_ = -1.0f, maxZ_ = -1.0f;
  float cellSize_ = 1.0f;
  int cellsX_ = 0, cellsZ_ = 0;
  std::vector<std::vector<uint32_t>> cells_;
  std::vector<uint32_t> pinnedCounts_;  // per cell: its first so many items are pinned
  std::vector<uint32_t> outside_;
  // The column table: sub-cell k holds columnItems_[columnStarts_[k] .. columnStarts_[k + 1]),
  // sub-cells numbered row by row over the whole grid.
  bool columnTableStale_ = true;
  std::vector<uint32_t> columnStarts_;
  std::vector<uint32_t> columnItems_;
};

inline UniformGrid::Column UniformGrid::ColumnAt(float x, float z) const {
  if (cellsX_ == 0 || x < minX_ || x > maxX_ || z < minZ_ || z > maxZ_) return {};
  // The cell exactly as CellX and CellZ find it.
  const float unitsX = (x - minX_) / cellSize_;
  const float unitsZ = (z - minZ_) / cellSize_;
  const int cx = CellOf(unitsX, cellsX_);
  const int cz = CellOf(unitsZ, cellsZ_);
  const size_t cell = CellIndex(cx, cz);
  const std::vector<uint32_t>& items = cells_[cell];
  const size_t pinned = pinnedCounts_[cell];
  const size_t row = static_cast<size_t>(cz * kColumnSplit + SubCellOf(unitsZ, cz));
  const size_t sub = row * static_cast<size_t>(cellsX_ * kColumnSplit) +
                     static_cast<size_t>(cx * kColumnSplit + SubCellOf(unitsX, cx));
  const uint32_t begin = columnStarts_[sub];
  return Column{std::span<const uint32_t>(columnItems_.data() + begin, columnStarts_[sub + 1] - begin),
                std::span<const uint32_t>(items.data() + pinned, items.size() - pinned)};
}

template <typename BoundsOf>
void UniformGrid::RefreshColumnTable(float margin, BoundsOf&& boundsOf) {
  if (!columnTableStale_ || cellsX_ == 0) return;
  const int rowLength = cellsX_ * kColumnSplit;
  columnStarts_.assign(static_cast<size_t>(rowLength * cellsZ_ * kColumnSplit) + 1, 0u);
  // Two passes over the pinned items of every cell: count each sub-cell's share, then fill in.
  const auto forEachFiling = [&](auto&& file) {
    for (int cz = 0; cz < cellsZ_; ++cz) {
      for (int cx = 0; cx < cellsX_; ++cx) {
        const size_t cell = CellIndex(cx, cz);
        for (size_t i = 0; i < pinnedCounts_[cell]; ++i) {
          const uint32_t item = cells_[cell][i];
          // Widened exactly as a column query widens bounds for its footprint test.
          const Aabb loose = boundsOf(item).Inflated(margin);
          const int sx0 = SubCellOf((loose.min.x - minX_) / cellSize_, cx);
          const int sx1 = SubCellOf((loose.max.x - minX_) / cellSize_, cx);
          const int sz0 = SubCellOf((loose.min.z - minZ_) / cellSize_, cz);
          const int sz1 = SubCellOf((loose.max.z - minZ_) / cellSize_, cz);
          for (int sz = sz0; sz <= sz1; ++sz) {
            for (int sx = sx0; sx <= sx1; ++sx) {
              file(static_cast<size_t>((cz * kColumnSplit + sz) * rowLength + cx * kColumnSplit + sx),
                   item);
            }
          }
        }
      }
    }
  };
  // Counted into each sub-cell's own slot, summed up to where each one ends, then filled from
  // the ends backwards, which leaves every slot at its sub-cell's start.
  forEachFiling([&](size_t sub, uint32_t) { ++columnStarts_[sub]; });
  for (size_t k = 1; k < columnStarts_.size(); ++k) columnStarts_[k] += columnStarts_[k - 1];
  columnItems_.resize(columnStarts_.back());
  forEachFiling([&](size_t sub, uint32_t item) { columnItems_[--columnStarts_[sub]] = item; });
  columnTableStale_ = false;
}

template <typename Visit>
void UniformGrid::ForEachNear(const Aabb& bounds, Visit&& visit) const {
  if (cellsX_ > 0) {
    const int x0 = CellX(bounds.min.x), x1 = CellX(bounds.max.x);
    const int z0 = CellZ(bounds.min.z), z1 = CellZ(bounds.max.z);
    const bool missesGrid = bounds.max.x < minX_ || bounds.min.x > maxX_ || bounds.max.z < minZ_ ||
                            bounds.min.z > maxZ_;
    if (!missesGrid) {
      for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
          for (uint32_t item : Cell(x, z)) visit(item);
        }
      }
    }
  }
  for (uint32_t item : outside_) visit(item);
}

template <typename VisitCell>
void UniformGrid::ForEachAlongRay(const Vec3& origin, const Vec3& direction, float maxDistance,
                                  VisitCell&& visitCell) const {
  constexpr float kInfinity = INFINITY;
  if (!outside_.empty() && !visitCell(std::span<const uint32_t>(outside_), 0.0f, 0.0f)) {
    return;
  }
  if (cellsX_ == 0) return;

  // Clip the ray to the grid's column region.
  float tStart = 0.0f, tEnd = maxDistance;
  const float o[2] = {origin.x, origin.z};
  const float d[2] = {direction.x, direction.z};
  const float low[2] = {minX_, minZ_};
  const float high[2] = {maxX_, maxZ_};
  for (int axis = 0; axis < 2; ++axis) {
    if (d[axis] == 0.0f) {
      if (o[axis] < low[axis] || o[axis] > high[axis]) return;
      continue;
    }
    float t0 = (low[axis] - o[axis]) / d[axis];
    float t1 = (high[axis] - o[axis]) / d[axis];
    if (t0 > t1) std::swap(t0, t1);
    tStart = std::max(tStart, t0);
    tEnd = std::min(tEnd, t1);
  }
  if (tStart > tEnd) return;

  int x = CellX(origin.x + direction.x * tStart);
  int z = CellZ(origin.z + direction.z * tStart);
  const int stepX = direction.x > 0.0f ? 1 : -1;
  const int stepZ = direction.z > 0.0f ? 1 : -1;
  const auto nextBoundary = [&](int cell, int step, float gridMin, float o1, float d1) {
    if (d1 == 0.0f) return kInfinity;
    const float boundary = gridMin + static_cast<float>(cell + (step > 0 ? 1 : 0)) * cellSize_;
    return (boundary - o1) / d1;
  };
  float tMaxX = nextBoundary(x, stepX, minX_, origin.x, direction.x);
  float tMaxZ = nextBoundary(z, stepZ, minZ_, origin.z, direction.z);
  const float tDeltaX = direction.x != 0.0f ? cellSize_ / std::abs(direction.x) : kInfinity;
  const float tDeltaZ = direction.z != 0.0f ? cellSize_ / std::abs(direction.z) : kInfinity;
  float tCurrent = tStart;
  while (true) {
    const float tNext = std::min(std::min(tMaxX, tMaxZ), tEnd);
    if (!visitCell(std::span<const uint32_t>(Cell(x, z)), tCurrent, tNext)) return;
    if (tNext >= tEnd) return;
    if (tMaxX <= tMaxZ) {
      x += stepX;
      tMaxX += tDeltaX;
    } else {
      z += stepZ;
      tMaxZ += tDeltaZ;
    }
    if (x < 0 || x >= cellsX_ || z < 0 || z >= cellsZ_) return;
    tCurrent = tNext;
  }
}

}  // namespace platform
