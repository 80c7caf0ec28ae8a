#pragma once

// Out-of-line parts of the typed Ref slot; they need the full scene object.
#include "platform/scene/scene_object.h"

namespace platform::detail {

template <typename T>
bool TypedRefSlot<T>::Assign(SceneObject& object) {
  if constexpr (std::is_same_v<T, SceneObject>) {
    ref_ = Ref<T>(&object);
    return true;
  } else {
    T* component = object.GetComponent<T>();
    if (!component) return false;
    ref_ = Ref<T>(component);
    return true;
  }
}

template <typename T>
SceneObject* TypedRefSlot<T>::Target() const {
  if (!ref_.IsPresent()) return nullptr;
  if constexpr (std::is_same_v<T, SceneObject>) {
    return ref_.Get();
  } else {
    return &ref_->GetSceneObject();
  }
}

}  // namespace platform::detail
