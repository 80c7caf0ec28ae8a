#include "platform/scene/scene_template.h"

namespace platform {

// Templates that do not rebuild are never given storage; building anew is what they would do.
SceneObject& SceneTemplate::Rebuild(Scene& scene, Transform* parent, RecycledCopy& /*storage*/) const {
  return Build(scene, parent);
}

}  // namespace platform
