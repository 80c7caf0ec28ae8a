#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/scene/ref.h"

namespace game {

class GridElement;

// The tiles whose outline has to follow a change of waterer at the next physics step, kept in
// the order the board laid them (the order their own step hooks ran in when every tile had one),
// each tile at most once. Idle tiles cost nothing per step, whatever the board's size.
class ChangedTiles {
 public:
  // Room for `tiles` entries, so that adding never allocates during a match.
  void Reserve(size_t tiles) { entries_.reserve(tiles); }
  // Queues `tile` under its lay order `order` unless it is queued already.
  void Add(GridElement& tile, int32_t order);
  // Refreshes the queued tiles in lay order. A tile not active yet stays queued; a destroyed
  // one is dropped.
  void RefreshAll();
  size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    platform::Ref<GridElement> tile;
    int32_t order = 0;
  };
  std::vector<Entry> entries_;
};

}  // namespace game
