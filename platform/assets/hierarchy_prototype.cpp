/*
 * Builds copies of a parsed file in a scene from its flat arrays. Build creates the objects, then
 * their components, and last replays the tape into the fields, so a reference can point at an
 * object later in the file. Instantiate wraps this in a scene batch and undoes a failed build.
 */
#include "platform/assets/hierarchy_prototype.h"

#include "platform/assets/tape_player.h"
#include "platform/assets/type_registry.h"
#include "platform/scene/scene.h"

namespace platform {

void HierarchyPrototype::Instantiate(Scene& scene, Transform* parent, std::vector<SceneObject*>& built) const {
  built.clear();
  scene.BeginBatch();
  try {
    Build(scene, parent, built);
  } catch (...) {
    // Only a broken Fields() or an allocation failure gets here; leave nothing half-built.
    for (SceneObject* object : built) {
      if (object->GetTransform().Parent() == parent) {
        scene.DestroyImmediate(*object);
      }
    }
    built.clear();
    // Closed on the failure path too, so that BeginBatch stays paired.
    scene.EndBatch();
    throw;
  }
  scene.EndBatch();
}

void HierarchyPrototype::Build(Scene& scene, Transform* parent, std::vector<SceneObject*>& built) const {
  built.reserve(objects_.size());
  for (const ObjectEntry& entry : objects_) {
    // Parents precede their children in objects_, so built already holds the parent at that index.
    Transform* under = entry.parent < 0 ? parent : &built[static_cast<size_t>(entry.parent)]->GetTransform();
    SceneObject& object = scene.CreateObject(entry.name, under);
    built.push_back(&object);
    object.SetTag(entry.tag);
    object.SetLayer(entry.layer);
    Transform& transform = object.GetTransform();
    transform.SetLocalPosition(entry.position);
    transform.SetLocalRotation(entry.rotation);
    transform.SetLocalScale(entry.scale);
    if (!entry.active) object.SetActive(false);
  }
  // Every component exists before any field is copied, so references across objects resolve.
  static std::vector<Component*> created;  // scratch, reused across builds
  const size_t createdBase = created.size();
  for (size_t i = 0; i < objects_.size(); ++i) {
    const ObjectEntry& entry = objects_[i];
    for (uint32_t c = entry.firstComponent; c < entry.firstComponent + entry.componentCount; ++c) {
      const ComponentEntry& component = components_[c];
      std::unique_ptr<Component> made = component.type->create();
      made->SetEnabled(component.enabled);
      created.push_back(&built[i]->AddComponent(std::move(made)));
    }
  }
  try {
    for (size_t c = 0; c < components_.size(); ++c) {
      // The tape holds values without names, so Fields() must visit the same fields in the same
      // order as when the file was read. Object indices on the tape are positions in built.
      TapePlayer player(tape_, components_[c].firstValue, built);
      created[createdBase + c]->Fields(player);
    }
  } catch (...) {
    created.resize(createdBase);
    throw;
  }
  created.resize(createdBase);
}

}  // namespace platform
