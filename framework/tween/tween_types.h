#pragma once

namespace platform {
class TypeRegistry;
}

namespace framework {

// Registers the tween components and the operations scene files bind events to.
void RegisterTweenTypes(platform::TypeRegistry& registry);

}  // namespace framework
