#pragma once

namespace platform {

class TypeRegistry;

// Registers every platform component and data asset type, and their bindable operations.
void RegisterPlatformTypes(TypeRegistry& registry);

}  // namespace platform
