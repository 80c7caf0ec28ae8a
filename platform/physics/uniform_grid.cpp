#include "platform/physics/uniform_grid.h"

#include <algorithm>
#include <cmath>

namespace platform {

void UniformGrid::Reset(const Aabb& region, float cellSize) {
  minX_ = region.min.x;
  minZ_ = region.min.z;
  const float width = std::max(region.max.x - region.min.x, 0.0f);
  const float depth = std::max(region.max.z - region.min.z, 0.0f);
  cellSize_ = std::max(cellSize, 1e-3f);
  const float area = std::max(width, cellSize_) * std::max(depth, cellSize_);
  cellSize_ = std::max(cellSize_, std::sqrt(area / static_cast<float>(kMaxCells)));
  const auto count = [&](float extent) {
    return std::clamp(static_cast<int>(std::ceil(extent / cellSize_)), 1, kMaxCells);
  };
  cellsX_ = count(width);
  cellsZ_ = std::min(count(depth), kMaxCells / cellsX_);
  maxX_ = minX_ + static_cast<float>(cellsX_) * cellSize_;
  maxZ_ = minZ_ + static_cast<float>(cellsZ_) * cellSize_;
  // Lists the grid already has keep the room they grew to, so a rebuild (or a grid that adopted
  // an ended one's lists) refills them without allocating.
  cells_.resize(static_cast<size_t>(cellsX_) * static_cast<size_t>(cellsZ_));
  // Every cell starts with room, so the first collider that wanders into an empty one does not
  // allocate in the middle of a step.
  for (std::vector<uint32_t>& cell : cells_) {
    cell.clear();
    cell.reserve(kCellHeadroom + 1);
  }
  outside_.clear();
  outside_.reserve(kCellHeadroom + 1);
}

std::vector<std::vector<uint32_t>> UniformGrid::TakeCells() {
  cellsX_ = cellsZ_ = 0;
  maxX_ = minX_ - 1.0f;
  maxZ_ = minZ_ - 1.0f;
  outside_.clear();
  return std::move(cells_);
}

void UniformGrid::AdoptCells(std::vector<std::vector<uint32_t>> cells) {
  if (cells_.empty()) cells_ = std::move(cells);
}

bool UniformGrid::Covers(const Aabb& bounds) const {
  return cellsX_ > 0 && bounds.min.x >= minX_ && bounds.max.x <= maxX_ && bounds.min.z >= minZ_ &&
         bounds.max.z <= maxZ_;
}

UniformGrid::CellRange UniformGrid::RangeOf(const Aabb& bounds) const {
  CellRange range;
  if (!Covers(bounds)) {
    range.outside = true;
    return range;
  }
  range.x0 = CellX(bounds.min.x);
  range.x1 = CellX(bounds.max.x);
  range.z0 = CellZ(bounds.min.z);
  range.z1 = CellZ(bounds.max.z);
  return range;
}

UniformGrid::CellRange UniformGrid::Insert(uint32_t item, const Aabb& bounds) {
  return Place(item, bounds, true);
}

UniformGrid::CellRange UniformGrid::Place(uint32_t item, const Aabb& bounds, bool keepHeadroom) {
  const CellRange range = RangeOf(bounds);
  if (range.outside) {
    Push(outside_, item, keepHeadroom);
    return range;
  }
  for (int z = range.z0; z <= range.z1; ++z) {
    for (int x = range.x0; x <= range.x1; ++x) Push(Cell(x, z), item, keepHeadroom);
  }
  return range;
}

void UniformGrid::Push(std::vector<uint32_t>& list, uint32_t item, bool keepHeadroom) {
  // A new collider leaves spare room behind it; a moving one only uses up that room, so moves
  // through cells already holding the board do not allocate in the middle of a step.
  if (keepHeadroom && list.capacity() < list.size() + 1 + kCellHeadroom) {
    list.reserve(list.size() * 2 + 1 + kCellHeadroom);
  }
  list.push_back(item);
}

void UniformGrid::EraseItem(std::vector<uint32_t>& list, uint32_t item) {
  const auto found = std::find(list.begin(), list.end(), item);
  if (found == list.end()) return;
  *found = list.back();
  list.pop_back();
}

void UniformGrid::Remove(uint32_t item, const CellRange& range) {
  if (range.outside) {
    // The outside list keeps insertion order so that queries visit it the same way each time.
    const auto found = std::find(outside_.begin(), outside_.end(), item);
    if (found != outside_.end()) outside_.erase(found);
    return;
  }
  for (int z = range.z0; z <= range.z1; ++z) {
    for (int x = range.x0; x <= range.x1; ++x) EraseItem(Cell(x, z), item);
  }
}

UniformGrid::CellRange UniformGrid::Update(uint32_t item, const CellRange& range,
                                           const Aabb& bounds) {
  const CellRange next = RangeOf(bounds);
  if (next == range) return range;
  Remove(item, range);
  return Place(item, bounds, false);
}

}  // namespace platform
