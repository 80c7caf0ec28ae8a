/*
 * Passes a tile's fixed-capacity layers through the field visitor as if they were a resizable
 * list. Visit wraps the layers in a list slot, and the slot presents each entry as a temporary
 * record. Both hold references to the same layers, so whatever the visitor changes lands directly
 * in the tile.
 */
#include "game/match/tile_layers.h"

#include <algorithm>

#include "game/characters/character_actions.h"

namespace game {
namespace {

// The fields of one stored layer: the owner in place, the label through a full-width copy.
class LayerFields final : public platform::Reflected {
 public:
  LayerFields(TileLayers& layers, size_t index) : layers_(layers), index_(index) {}
  void Fields(platform::FieldVisitor& visitor) override {
    TileState state = layers_.State(index_);
    platform::Field(visitor, "state", state);
    layers_.SetState(index_, state);
    platform::Field(visitor, "owner", layers_.Owner(index_));
  }

 private:
  TileLayers& layers_;
  size_t index_;
};

class LayerListSlot final : public platform::ListSlot {
 public:
  explicit LayerListSlot(TileLayers& layers) : layers_(layers) {}
  size_t Size() const override { return layers_.size(); }
  void Resize(size_t size) override { layers_.resize(size); }
  void VisitElement(platform::FieldVisitor& visitor, size_t index) override {
    LayerFields fields(layers_, index);
    visitor.VisitRecord("", fields);
  }

 private:
  TileLayers& layers_;
};

}  // namespace

TileLayers::TileLayers() : count_(static_cast<uint8_t>(kCapacity)) {
  for (size_t state = 0; state < kCapacity; ++state) states_[state] = static_cast<uint8_t>(state);
}

void TileLayers::resize(size_t size) {
  // Clamped before the narrowing cast, so a request for 6 keeps 4. Shrinking only lowers the
  // count; growing from 2 to 4 blanks entries 2 and 3, so owners left behind by an earlier shrink
  // do not reappear.
  const size_t kept = std::min(size, kCapacity);
  for (size_t i = count_; i < kept; ++i) {
    owners_[i] = nullptr;
    states_[i] = static_cast<uint8_t>(TileState::Empty);
  }
  count_ = static_cast<uint8_t>(kept);
}

void TileLayers::Visit(platform::FieldVisitor& visitor, const char* name) {
  LayerListSlot slot(*this);
  visitor.VisitList(name, slot);
}

}  // namespace game
