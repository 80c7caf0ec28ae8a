#include "platform/assets/loaded_template.h"

#include "platform/scene/recycled_copy.h"

namespace platform {

template <typename Instantiate>
SceneObject& LoadedTemplate::BuildWithScratch(Instantiate instantiate) const {
  // Taken out while in use, so a build started from inside a build gets a list of its own.
  std::vector<SceneObject*> built;
  built.swap(scratch_);
  try {
    instantiate(built);
  } catch (...) {
    built.swap(scratch_);
    throw;
  }
  SceneObject& root = *built.front();
  built.swap(scratch_);
  return root;
}

SceneObject& LoadedTemplate::Build(Scene& scene, Transform* parent) const {
  return BuildWithScratch([&](std::vector<SceneObject*>& built) { prototype_.Instantiate(scene, parent, built); });
}

SceneObject& LoadedTemplate::Rebuild(Scene& scene, Transform* parent, RecycledCopy& storage) const {
  return BuildWithScratch(
      [&](std::vector<SceneObject*>& built) { prototype_.Reinstantiate(scene, parent, storage, built); });
}

}  // namespace platform
