#pragma once

#include <memory>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

namespace platform {

// The storage of one destroyed copy of a template, taken back from its scene so that a later
// copy of the same template can be built into it instead of allocating anew.
struct RecycledCopy {
  std::vector<std::unique_ptr<SceneObject>> objects;   // in the template's build order
  std::vector<std::unique_ptr<Component>> components;  // in build order, object by object
};

class SceneTemplate;

// A spawn pool's record of one copy: what it was made from, its objects while spawned, its
// storage while spare. Records outlive their scene with the storage they hold.
struct PooledCopy {
  const SceneTemplate* source = nullptr;
  std::vector<SceneObject*> objects;  // root first, in build order, while spawned
  RecycledCopy storage;               // while spare
  bool swept = false;                 // its components are no longer in the creation-order list
};

}  // namespace platform
