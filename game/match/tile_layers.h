#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "game/match/tile_state.h"
#include "platform/assets/field_visitor.h"
#include "platform/scene/ref.h"

namespace game {

class CharacterActions;

// A tile's layers, one per state, held inside the tile: a big board has one list per tile, and
// a list of its own on the heap cost each tile a block and a pointer triple. Each layer records
// who raised the tile to that state last. Files give the layers as a list of {state, owner}
// records; entries past the fourth are never read, so they are dropped.
class TileLayers {
 public:
  static constexpr size_t kCapacity = 4;

  // One layer per state, in state order, none owned.
  TileLayers();

  size_t size() const { return count_; }
  // Like a list's resize: new entries are blank. Sizes past the capacity keep the capacity.
  void resize(size_t size);

  platform::Ref<CharacterActions>& Owner(size_t index) { return owners_[index]; }
  const platform::Ref<CharacterActions>& Owner(size_t index) const { return owners_[index]; }
  // The layer's label as its file gives it; lookups go by the layer's position instead.
  TileState State(size_t index) const { return static_cast<TileState>(states_[index]); }
  void SetState(size_t index, TileState state) { states_[index] = static_cast<uint8_t>(state); }

  // Reads or writes the layers as the list field `name`.
  void Visit(platform::FieldVisitor& visitor, const char* name);

 private:
  // Owners and labels apart, so the labels pack into one word.
  std::array<platform::Ref<CharacterActions>, kCapacity> owners_;
  std::array<uint8_t, kCapacity> states_{};
  uint8_t count_ = 0;
};

}  // namespace game
