#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "game/match/layer.h"
#include "platform/assets/field_visitor.h"

namespace game {

// A tile's layers, one per state, held inside the tile: a big board has one list per tile, and
// a list of its own on the heap cost each tile a block and a pointer triple. Files give it as a
// list of {state, owner} records; entries past the fourth are never read, so they are dropped.
class TileLayers {
 public:
  static constexpr size_t kCapacity = 4;

  // One layer per state, in state order, none owned.
  TileLayers();

  size_t size() const { return count_; }
  // Like a list's resize: new entries are blank. Sizes past the capacity keep the capacity.
  void resize(size_t size);

  Layer& operator[](size_t index) { return entries_[index]; }
  const Layer& operator[](size_t index) const { return entries_[index]; }
  const Layer* begin() const { return entries_.data(); }
  const Layer* end() const { return entries_.data() + count_; }

  // Reads or writes the layers as the list field `name`.
  void Visit(platform::FieldVisitor& visitor, const char* name);

 private:
  std::array<Layer, kCapacity> entries_;
  uint8_t count_ = 0;
};

}  // namespace game
