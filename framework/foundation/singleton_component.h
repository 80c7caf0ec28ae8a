#pragma once

#include <stdexcept>

#include "framework/foundation/framework_context.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene.h"

namespace framework {

// Base of components of which one copy serves the whole game, reached through Instance().
// The slot, kept in the current engine context, is never cleared: after its copy is destroyed
// (say with its scene) it keeps the destroyed object until a new copy registers.
template <typename T>
class SingletonComponent : public platform::Component {
 public:
  // The registered copy, or nullptr when none was ever created (may be a destroyed copy).
  static T* Instance() { return InstanceRef().Get(); }
  static platform::Ref<T> InstanceRef() { return FrameworkContext::Current().Peek<T>(); }

 protected:
  static void SetInstance(T* instance) { FrameworkContext::Current().Slot<T>() = platform::Ref<T>(instance); }

  // Registers this copy; a second live copy loses its component and fails the creation step.
  void OnCreate() override {
    T* self = static_cast<T*>(this);
    const platform::Ref<T> instance = InstanceRef();
    if (instance.IsPresent() && instance.Get() != self) {
      GetScene().Destroy(*this);
      throw std::runtime_error("An instance of this singleton already exists.");
    }
    SetInstance(self);
  }
};

}  // namespace framework
