#include "game/match/tile_layers.h"

#include <algorithm>

#include "game/characters/character_actions.h"

namespace game {
namespace {

// The fields of one stored layer, visited in place.
class LayerFields final : public platform::Reflected {
 public:
  explicit LayerFields(Layer& layer) : layer_(layer) {}
  void Fields(platform::FieldVisitor& visitor) override {
    platform::Field(visitor, "state", layer_.state);
    platform::Field(visitor, "owner", layer_.owner);
  }

 private:
  Layer& layer_;
};

class LayerListSlot final : public platform::ListSlot {
 public:
  explicit LayerListSlot(TileLayers& layers) : layers_(layers) {}
  size_t Size() const override { return layers_.size(); }
  void Resize(size_t size) override { layers_.resize(size); }
  void VisitElement(platform::FieldVisitor& visitor, size_t index) override {
    LayerFields fields(layers_[index]);
    visitor.VisitRecord("", fields);
  }

 private:
  TileLayers& layers_;
};

}  // namespace

TileLayers::TileLayers() : count_(static_cast<uint8_t>(kCapacity)) {
  for (size_t state = 0; state < kCapacity; ++state) entries_[state].state = static_cast<TileState>(state);
}

void TileLayers::resize(size_t size) {
  const size_t kept = std::min(size, kCapacity);
  for (size_t i = count_; i < kept; ++i) entries_[i] = Layer{};
  count_ = static_cast<uint8_t>(kept);
}

void TileLayers::Visit(platform::FieldVisitor& visitor, const char* name) {
  LayerListSlot slot(*this);
  visitor.VisitList(name, slot);
}

}  // namespace game
