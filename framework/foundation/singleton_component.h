#pragma once

#include <stdexcept>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene.h"

namespace framework {

// Base of components of which one copy serves the whole game, reached through Instance().
// The slot is never cleared: after its copy is destroyed (say with its scene) it keeps the
// destroyed object until a new copy registers.
template <typename T>
class SingletonComponent : public platform::Component {
 public:
  // The registered copy, or nullptr when none was ever created (may be a destroyed copy).
  static T* Instance() { return instance_.Get(); }
  static platform::Ref<T> InstanceRef() { return instance_; }

 protected:
  static void SetInstance(T* instance) { instance_ = platform::Ref<T>(instance); }

  // Registers this copy; a second live copy loses its component and fails the creation step.
  void OnCreate() override {
    T* self = static_cast<T*>(this);
    if (instance_.IsPresent() && instance_.Get() != self) {
      GetScene().Destroy(*this);
      throw std::runtime_error("An instance of this singleton already exists.");
    }
    SetInstance(self);
  }

 private:
  static inline platform::Ref<T> instance_{};
};

}  // namespace framework
