#pragma once

namespace platform {
class TypeRegistry;
}

namespace framework {

// Registers the level-flow components, data assets and bindable operations.
void RegisterLevelsTypes(platform::TypeRegistry& registry);

}  // namespace framework
