#pragma once

namespace platform {
class TypeRegistry;
}

namespace framework {

// Registers the input components and their bindable operations.
void RegisterInputTypes(platform::TypeRegistry& registry);

}  // namespace framework
