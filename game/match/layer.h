#pragma once

#include "game/match/tile_state.h"
#include "platform/scene/ref.h"

namespace game {

class CharacterActions;

// The owner record of one state of a tile: who raised the tile to that state last.
struct Layer {
  // A label read by nothing: lookups go by the entry's position in the tile's list.
  TileState state = TileState::Empty;
  platform::Ref<CharacterActions> owner;
};

}  // namespace game
