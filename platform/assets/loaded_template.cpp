#include "platform/assets/loaded_template.h"

#include "platform/scene/recycled_copy.h"

namespace platform {

SceneObject& LoadedTemplate::Build(Scene& scene, Transform* parent) const {
  // Taken out while in use, so a build started from inside a build gets a list of its own.
  std::vector<SceneObject*> built;
  built.swap(scratch_);
  try {
    prototype_.Instantiate(scene, parent, built);
  } catch (...) {
    built.swap(scratch_);
    throw;
  }
  SceneObject& root = *built.front();
  built.swap(scratch_);
  return root;
}

SceneObject& LoadedTemplate::Rebuild(Scene& scene, Transform* parent, RecycledCopy& storage) const {
  std::vector<SceneObject*> built;
  built.swap(scratch_);
  try {
    prototype_.Reinstantiate(scene, parent, storage, built);
  } catch (...) {
    built.swap(scratch_);
    throw;
  }
  SceneObject& root = *built.front();
  built.swap(scratch_);
  return root;
}

}  // namespace platform
