#pragma once

namespace platform {
class TypeRegistry;
}

namespace game {

// Registers the opponent brains and the player's movement and control components (part of RegisterGameTypes).
void RegisterOpponentTypes(platform::TypeRegistry& registry);

}  // namespace game
