#include "platform/physics/uniform_grid.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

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
  // The cells and the array keep the room they grew to, so a rebuild (or a grid that adopted
  // an ended one's storage) refills them without allocating. Runs are laid out at the first
  // insert, from what was counted by then.
  cells_.assign(static_cast<size_t>(cellsX_) * static_cast<size_t>(cellsZ_), CellRun{});
  LayEdges(edgesX_, minX_, maxX_, cellsX_);
  LayEdges(edgesZ_, minZ_, maxZ_, cellsZ_);
  items_.clear();
  laidOut_ = false;
  outside_.clear();
  outside_.reserve(kOutsideHeadroom + 1);
}

namespace {

// Floats in order as unsigned integers, and back: the search below halves ranges of floats.
// (memcpy rather than std::bit_cast: the browser build's standard library lacks it.)
uint32_t OrderKey(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}
float FromOrderKey(uint32_t key) {
  const uint32_t bits = (key & 0x80000000u) != 0 ? key & 0x7FFFFFFFu : ~key;
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

void UniformGrid::LayEdges(std::vector<float>& edges, float gridMin, float gridMax,
                           int count) const {
  const auto cell = [&](float value) { return CellOf((value - gridMin) / cellSize_, count); };
  edges.resize(static_cast<size_t>(count) + 1);
  edges[0] = gridMin;
  for (int i = 1; i < count; ++i) {
    // Cells grow with the value, so the least value of cell i is found by halving the floats
    // between one below it (the grid's start, or where the edge would lie without rounding)
    // and one in it or past it (likewise the grid's end).
    uint32_t below = OrderKey(gridMin);
    uint32_t above = OrderKey(gridMax);
    const float guess = gridMin + static_cast<float>(i) * cellSize_;
    if (guess > gridMin && guess < gridMax) {
      (cell(guess) >= i ? above : below) = OrderKey(guess);
    }
    while (above - below > 1) {
      const uint32_t middle = below + (above - below) / 2;
      (cell(FromOrderKey(middle)) >= i ? above : below) = middle;
    }
    edges[static_cast<size_t>(i)] = FromOrderKey(above);
  }
  edges[static_cast<size_t>(count)] = std::nextafter(gridMax, INFINITY);
}

void UniformGrid::Count(const Aabb& bounds) {
  if (laidOut_) return;
  const CellRange range = RangeOf(bounds);
  if (range.outside) return;
  for (int z = range.z0; z <= range.z1; ++z) {
    for (int x = range.x0; x <= range.x1; ++x) ++RunOf(x, z).capacity;
  }
}

void UniformGrid::LayOut() {
  if (laidOut_) return;
  // Every cell gets room past what was counted in it, so the first collider that wanders into
  // an empty one does not allocate in the middle of a step.
  size_t total = 0;
  for (CellRun& run : cells_) {
    run.begin = static_cast<uint32_t>(total);
    run.capacity += kCellHeadroom;
    total += run.capacity;
  }
  // Spare room at the end for the runs of cells that crowd later.
  constexpr size_t kMinSpare = 1024;
  items_.reserve(total + std::max(kMinSpare, total / 8));
  items_.resize(total);
  laidOut_ = true;
}

UniformGrid::Storage UniformGrid::TakeCells() {
  cellsX_ = cellsZ_ = 0;
  maxX_ = minX_ - 1.0f;
  maxZ_ = minZ_ - 1.0f;
  outside_.clear();
  laidOut_ = false;
  return Storage{std::exchange(cells_, {}), std::exchange(items_, {}), std::exchange(edgesX_, {}),
                 std::exchange(edgesZ_, {})};
}

void UniformGrid::AdoptCells(Storage storage) {
  if (!cells_.empty() || !items_.empty()) return;
  cells_ = std::move(storage.cells);
  items_ = std::move(storage.items);
  edgesX_ = std::move(storage.edgesX);
  edgesZ_ = std::move(storage.edgesZ);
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
    PushOutside(outside_, item, keepHeadroom);
    return range;
  }
  LayOut();
  for (int z = range.z0; z <= range.z1; ++z) {
    for (int x = range.x0; x <= range.x1; ++x) Push(RunOf(x, z), item, keepHeadroom);
  }
  return range;
}

void UniformGrid::Push(CellRun& run, uint32_t item, bool keepHeadroom) {
  // A new collider leaves spare room behind it; a moving one only uses up that room, so moves
  // through cells already holding the board do not move their runs in the middle of a step.
  if (run.capacity < run.count + 1 + (keepHeadroom ? kCellHeadroom : 0)) {
    MoveRun(run, std::max(run.count * 2 + 1 + kCellHeadroom, run.capacity * 2));
  }
  items_[run.begin + run.count++] = item;
}

void UniformGrid::MoveRun(CellRun& run, uint32_t capacity) {
  // The old run is left unused until the next Reset; each move at least doubles a cell's room,
  // so a cell leaves behind less than it holds.
  const size_t begin = items_.size();
  items_.resize(begin + capacity);
  std::copy_n(items_.begin() + run.begin, run.count,
              items_.begin() + static_cast<std::ptrdiff_t>(begin));
  run.begin = static_cast<uint32_t>(begin);
  run.capacity = capacity;
}

void UniformGrid::PushOutside(std::vector<uint32_t>& list, uint32_t item, bool keepHeadroom) {
  // As for a cell's run: a new collider leaves room behind it for moving ones.
  if (keepHeadroom && list.capacity() < list.size() + 1 + kOutsideHeadroom) {
    list.reserve(list.size() * 2 + 1 + kOutsideHeadroom);
  }
  list.push_back(item);
}

void UniformGrid::EraseItem(CellRun& run, uint32_t item) {
  // The last item takes the place of the one leaving, as in a list.
  const auto first = items_.begin() + run.begin;
  const auto last = first + run.count;
  const auto found = std::find(first, last, item);
  if (found == last) return;
  *found = *(last - 1);
  --run.count;
}

void UniformGrid::Remove(uint32_t item, const CellRange& range) {
  if (range.outside) {
    // The outside list keeps insertion order so that queries visit it the same way each time.
    const auto found = std::find(outside_.begin(), outside_.end(), item);
    if (found != outside_.end()) outside_.erase(found);
    return;
  }
  for (int z = range.z0; z <= range.z1; ++z) {
    for (int x = range.x0; x <= range.x1; ++x) EraseItem(RunOf(x, z), item);
  }
}

UniformGrid::CellRange UniformGrid::Update(uint32_t item, const CellRange& range,
                                           const Aabb& bounds) {
  // Most moves stay in the cells they were in: told by comparisons alone.
  if (!range.outside && StaysIn(range, bounds)) return range;
  const CellRange next = RangeOf(bounds);
  if (next == range) return range;
  Remove(item, range);
  return Place(item, bounds, false);
}

}  // namespace platform
