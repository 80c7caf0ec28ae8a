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
//
// The cells' items lie in one shared array, each cell's in a run of its own with a little room
// behind it; a cell that outgrows its run moves to a larger one at the end. Laying a grid out
// from counts first (Count, then LayOut) gives every cell a run of just the right size.
class UniformGrid {
 public:
  // Every collider keeps one or two, so they are stored in 16 bits: no grid has more than
  // kMaxCells cells along a side.
  struct CellRange {
    uint16_t x0 = 1, z0 = 1, x1 = 0, z1 = 0;  // inclusive; empty when x1 < x0
    bool outside = false;
    bool operator==(const CellRange&) const = default;
  };

  // Where a cell's items lie in the shared array: `count` of them from `begin`, with room for
  // `capacity`.
  struct CellRun {
    uint32_t begin = 0;
    uint32_t count = 0;
    uint32_t capacity = 0;
  };
  // A grid's cells and their shared array, room included, as handed from one grid to another.
  struct Storage {
    std::vector<CellRun> cells;
    std::vector<uint32_t> items;
    std::vector<float> edgesX;
    std::vector<float> edgesZ;
  };

  // Lays an empty grid over the xz extent of `region`, with cells of at least `cellSize`,
  // grown so that the grid holds at most kMaxCells cells.
  void Reset(const Aabb& region, float cellSize);
  // Before filling a grid just Reset: counts an item that will be inserted with `bounds`. LayOut
  // then gives each cell room for what was counted in it, so the inserts move no run.
  void Count(const Aabb& bounds);
  void LayOut();

  bool Covers(const Aabb& bounds) const;
  CellRange Insert(uint32_t item, const Aabb& bounds);
  void Remove(uint32_t item, const CellRange& range);
  // Re-files an item whose bounds changed; does nothing when it stays in the same cells.
  CellRange Update(uint32_t item, const CellRange& range, const Aabb& bounds);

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
  // What a ray straight up or down through (x, z) meets: the outside items and the items of the
  // one cell under (x, z), empty when (x, z) lies off the grid. No item is in both.
  std::span<const uint32_t> OutsideItems() const { return outside_; }
  std::span<const uint32_t> ColumnItems(float x, float z) const {
    if (cellsX_ == 0 || x < minX_ || x > maxX_ || z < minZ_ || z > maxZ_) return {};
    return Cell(CellX(x), CellZ(z));
  }

  // Hands the cells and their array, room included, to another grid (see AdoptCells) and leaves
  // this one without cells until its next Reset.
  Storage TakeCells();
  // Takes what another grid let go of, for its next Reset to reuse; only while it has none.
  void AdoptCells(Storage storage);

  static constexpr int kMaxCells = 1 << 16;
  static_assert(kMaxCells - 1 <= UINT16_MAX, "cell coordinates must fit a CellRange");
  // Free slots a cell keeps after each new collider, for moving colliders passing through.
  static constexpr uint32_t kCellHeadroom = 4;
  // The same for the outside list, which only crowds when things fly off the board.
  static constexpr size_t kOutsideHeadroom = 8;

 private:
  CellRange RangeOf(const Aabb& bounds) const;
  // Whether RangeOf(bounds) is `range`, told from the cell edges without a division.
  bool StaysIn(const CellRange& range, const Aabb& bounds) const {
    const auto within = [](const std::vector<float>& edges, int cell, float value) {
      return edges[static_cast<size_t>(cell)] <= value &&
             value < edges[static_cast<size_t>(cell) + 1];
    };
    return within(edgesX_, range.x0, bounds.min.x) && within(edgesX_, range.x1, bounds.max.x) &&
           within(edgesZ_, range.z0, bounds.min.z) && within(edgesZ_, range.z1, bounds.max.z);
  }
  // Edge i of `count` cells from `gridMin`: the least value whose cell (by CellOf) is i or more;
  // edge 0 is the grid's start and the last edge lies just past its end, so that a value lies
  // in cell i of a covered range exactly when edge i <= value < edge i + 1.
  void LayEdges(std::vector<float>& edges, float gridMin, float gridMax, int count) const;
  int CellX(float x) const { return CellOf((x - minX_) / cellSize_, cellsX_); }
  int CellZ(float z) const { return CellOf((z - minZ_) / cellSize_, cellsZ_); }
  // floor(cells) clamped to 0..count − 1, without the library floor call: truncation is floor
  // for the values left after the clamps.
  static int CellOf(float cells, int count) {
    if (cells < 0.0f) return 0;
    const float last = static_cast<float>(count - 1);
    return cells >= last ? count - 1 : static_cast<int>(cells);
  }
  CellRun& RunOf(int x, int z) { return cells_[static_cast<size_t>(z * cellsX_ + x)]; }
  std::span<const uint32_t> Cell(int x, int z) const {
    const CellRun& run = cells_[static_cast<size_t>(z * cellsX_ + x)];
    return {items_.data() + run.begin, run.count};
  }
  void EraseItem(CellRun& run, uint32_t item);
  CellRange Place(uint32_t item, const Aabb& bounds, bool keepHeadroom);
  void Push(CellRun& run, uint32_t item, bool keepHeadroom);
  // Moves a cell's items to a new run of `capacity` at the end of the shared array.
  void MoveRun(CellRun& run, uint32_t capacity);
  static void PushOutside(std::vector<uint32_t>& list, uint32_t item, bool keepHeadroom);

  float minX_ = 0.0f, minZ_ = 0.0f, maxX_ = -1.0f, maxZ_ = -1.0f;
  float cellSize_ = 1.0f;
  int cellsX_ = 0, cellsZ_ = 0;
  bool laidOut_ = false;  // the runs are placed: counting is over
  std::vector<CellRun> cells_;
  std::vector<uint32_t> items_;  // every cell's run
  std::vector<float> edgesX_, edgesZ_;  // see LayEdges
  std::vector<uint32_t> outside_;
};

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
