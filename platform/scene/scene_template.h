#pragma once

namespace platform {

class Scene;
class SceneObject;
class Transform;

// Something that can build a fresh copy of a hierarchy into a scene (a loaded template file, or
// code in tests). Build only creates objects and components; the scene runs their creation steps.
class SceneTemplate {
 public:
  virtual ~SceneTemplate() = default;
  virtual SceneObject& Build(Scene& scene, Transform* parent) const = 0;
};

}  // namespace platform
