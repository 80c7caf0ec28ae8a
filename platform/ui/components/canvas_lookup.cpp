/*
 * Climbs from an element to its nearest canvas, recording the path so Find can later reuse the
 * result.
 */
#include "platform/ui/components/canvas_lookup.h"

#include "platform/scene/scene_object.h"
#include "platform/ui/components/canvas.h"

namespace platform {

const Canvas* CanvasLookup::Search(const Transform& element) {
  pathLength_ = 0;
  canvas_ = nullptr;
  int length = 0;
  for (const Transform* node = &element; node; node = node->Parent()) {
    const SceneObject& object = node->GetSceneObject();
    if (length < kMaxPath) {
      path_[length] = node;
      componentCounts_[length] = object.Components().size();
    }
    ++length;
    if (Canvas* found = object.GetComponent<Canvas>()) {
      // A canvas beyond the sixth object is returned but not kept: pathLength_ stays 0, so Find
      // searches again.
      if (length <= kMaxPath) {
        canvas_ = found;
        pathLength_ = length;
      }
      return found;
    }
  }
  return nullptr;
}

}  // namespace platform
