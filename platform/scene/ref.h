#pragma once

#include <type_traits>

#include "platform/scene/object.h"

namespace platform {

// A reference to a scene object or component with the presence rule: a Ref to an unset or
// destroyed thing tests false, and two Refs are equal only when they name the same live thing or
// are both absent. A destroyed thing stays readable through Get() until its scene ends.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : object_(object) {
    if (object) handle_ = static_cast<const Object*>(object)->Handle();
  }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : object_(other.Get()), handle_(other.RawHandle()) {}

  explicit operator bool() const { return IsPresent(); }
  bool IsPresent() const { return object_ != nullptr && HandleTable::IsAlive(handle_); }

  // The object even if destroyed (records stay readable); nullptr only when never set.
  T* Get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  // The object when present, else nullptr.
  T* Live() const { return IsPresent() ? object_ : nullptr; }

  HandleTable::Handle RawHandle() const { return handle_; }

  template <typename U>
  bool operator==(const Ref<U>& other) const {
    const bool present = IsPresent();
    if (present != other.IsPresent()) return false;
    if (!present) return true;
    return static_cast<const void*>(static_cast<const Object*>(object_)) ==
           static_cast<const void*>(static_cast<const Object*>(other.Get()));
  }
  bool operator==(std::nullptr_t) const { return !IsPresent(); }

 private:
  T* object_ = nullptr;
  HandleTable::Handle handle_{};
};

}  // namespace platform
