#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/assets/field_tape.h"
#include "platform/core/math.h"

namespace platform {

class Scene;
class SceneObject;
class Transform;
struct ComponentType;
struct RecycledCopy;

// A scene or template file parsed and checked once: its objects in depth-first order, their
// components and every field value. Building a copy makes the objects and components and copies
// the values; it reads no JSON and cannot fail on file content.
class HierarchyPrototype {
 public:
  struct ObjectEntry {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{0.0f};
    Quat rotation = math::Identity();
    Vec3 scale{1.0f};
    int32_t parent = -1;  // index of the parent entry; -1 for a root
    uint32_t firstComponent = 0;
    uint32_t componentCount = 0;
  };
  struct ComponentEntry {
    const ComponentType* type = nullptr;
    bool enabled = true;
    uint32_t firstValue = 0;  // where its values start in the tape
  };

  // Builds a copy into `scene` with roots under `parent` (nullptr: scene roots). `built` receives
  // the new objects in entry order. Runs inside a build batch of its own, so when called outside
  // one the creation steps run once everything is wired.
  void Instantiate(Scene& scene, Transform* parent, std::vector<SceneObject*>& built) const;
  // The same build into the storage of a destroyed copy (see Fits), taking its objects and
  // components in order: the result is in every way a new copy. `storage` is left empty.
  void Reinstantiate(Scene& scene, Transform* parent, RecycledCopy& storage, std::vector<SceneObject*>& built) const;
  // Whether a copy's objects (in entry order, components still attached) have this shape, with
  // every component of a type that can be made anew in place.
  bool Fits(std::span<SceneObject* const> objects) const;
  bool FitsStorage(const RecycledCopy& storage) const;
  // Storage that fits (FitsStorage) with the room a build into it needs: objects with room for
  // their components and children, components of the right types with room for their lists. No
  // copy is built: nothing joins `scene`, no handle is taken.
  void MakeStorage(Scene& scene, RecycledCopy& into) const;

  std::vector<ObjectEntry>& Objects() { return objects_; }
  const std::vector<ObjectEntry>& Objects() const { return objects_; }
  std::vector<ComponentEntry>& Components() { return components_; }
  const std::vector<ComponentEntry>& Components() const { return components_; }
  FieldTape& Tape() { return tape_; }
  const FieldTape& Tape() const { return tape_; }

 private:
  void InstantiateWith(Scene& scene, Transform* parent, std::vector<SceneObject*>& built, RecycledCopy* storage) const;

  std::vector<ObjectEntry> objects_;
  std::vector<ComponentEntry> components_;
  FieldTape tape_;
};

}  // namespace platform
