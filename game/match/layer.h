#pragma once

#include "game/match/grid_element.h"
#include "platform/assets/field_visitor.h"
#include "platform/scene/ref.h"

namespace game {

class CharacterActions;

// The owner record of one state of a tile: who raised the tile to that state last.
class Layer : public platform::Reflected {
 public:
  Layer() = default;
  Layer(GridElement::State state, platform::Ref<CharacterActions> owner)
      : state(state), owner(owner) {}

  void Fields(platform::FieldVisitor& visitor) override;

  // A label read by nothing: lookups go by the entry's position in the tile's list.
  GridElement::State state = GridElement::State::Empty;
  platform::Ref<CharacterActions> owner;
};

}  // namespace game
