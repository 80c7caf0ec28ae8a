#pragma once

namespace platform {
class TypeRegistry;
}

namespace game {

// Registers every game component, data asset and bindable operation with `registry`.
void RegisterGameTypes(platform::TypeRegistry& registry);

}  // namespace game
