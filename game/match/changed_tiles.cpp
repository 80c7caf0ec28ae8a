#include "game/match/changed_tiles.h"

#include <algorithm>

#include "game/match/grid_element.h"

namespace game {

void ChangedTiles::Add(GridElement& tile, int32_t order) {
  const auto later = std::find_if(entries_.begin(), entries_.end(),
                                  [order](const Entry& entry) { return entry.order >= order; });
  if (later != entries_.end() && later->order == order && later->tile.Get() == &tile) return;
  entries_.insert(later, Entry{platform::Ref<GridElement>(&tile), order});
}

void ChangedTiles::RefreshAll() {
  // Compacts in place: the tiles that cannot refresh yet keep their order at the front.
  size_t kept = 0;
  for (Entry& entry : entries_) {
    GridElement* tile = entry.tile.Live();
    if (!tile) continue;
    if (!tile->RefreshHighlight()) entries_[kept++] = entry;
  }
  entries_.resize(kept);
}

}  // namespace game
