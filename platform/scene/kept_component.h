#pragma once

#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"

namespace platform {

// The first T on an object, found once and then kept while it lives, for components that ask for
// a sibling every frame. A kept T that is alive is still the object's first one: components are
// only ever added after it, and one destroyed before it was already skipped when it was found.
// When the object has no T, every call looks again (one may have been added since).
template <typename T>
class KeptComponent {
 public:
  T* Of(const SceneObject& object) {
    if (T* kept = kept_.Live()) return kept;
    return Find(object);
  }
  void Forget() { kept_ = nullptr; }

 private:
  [[gnu::noinline]] T* Find(const SceneObject& object) {
    T* found = object.GetComponent<T>();
    kept_ = Ref<T>(found);
    return found;
  }

  Ref<T> kept_;
};

}  // namespace platform
