#pragma once

#include <span>

namespace platform {

class Scene;
class SceneObject;
class Transform;
struct RecycledCopy;

// Something that can build a fresh copy of a hierarchy into a scene (a loaded template file, or
// code in tests). Build only creates objects and components; the scene runs their creation steps.
class SceneTemplate {
 public:
  virtual ~SceneTemplate() = default;
  virtual SceneObject& Build(Scene& scene, Transform* parent) const = 0;

  // Templates that can build a copy into the storage of a destroyed one (see SpawnPool) say so,
  // tell whether a copy's objects (root first, in build order, components still on them) have
  // their shape, and build into such storage a copy that is in every way a fresh one.
  virtual bool Rebuilds() const { return false; }
  virtual bool Fits(std::span<SceneObject* const> /*objects*/) const { return false; }
  // The same for storage already taken back (objects and components in build order).
  virtual bool FitsStorage(const RecycledCopy& /*storage*/) const { return false; }
  virtual SceneObject& Rebuild(Scene& scene, Transform* parent, RecycledCopy& storage) const;
  // Fills `into` with storage that fits (FitsStorage) without building a copy into `scene`: a
  // pool made at load takes the allocations its later spawns would make. False when this
  // template cannot.
  virtual bool MakeStorage(Scene& /*scene*/, RecycledCopy& /*into*/) const { return false; }
};

}  // namespace platform
