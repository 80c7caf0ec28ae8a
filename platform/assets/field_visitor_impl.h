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
bool TypedRefSlot<T>::Matches(const Component* candidate) {
  if constexpr (std::is_same_v<T, SceneObject> || std::is_base_of_v<T, Transform>) {
    return true;  // the object itself, or its transform, is always there
  } else {
    return candidate != nullptr && dynamic_cast<const T*>(candidate) != nullptr;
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
