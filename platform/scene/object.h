#pragma once

#include "platform/scene/handle_table.h"

namespace platform {

// Base of everything a Ref can name (scene objects and components). Carries the liveness handle.
class Object {
 public:
  Object() : handle_(HandleTable::Acquire()) {}
  virtual ~Object() { HandleTable::Release(handle_); }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // False once the object has been destroyed (its memory may still be read until the scene ends).
  bool IsAlive() const { return HandleTable::IsAlive(handle_); }
  HandleTable::Handle Handle() const { return handle_; }

 protected:
  friend class ObjectRecycler;
  // Marks the object destroyed: every Ref to it now tests as absent.
  void MarkDestroyed() { HandleTable::Release(handle_); }

 private:
  HandleTable::Handle handle_;
};

}  // namespace platform
