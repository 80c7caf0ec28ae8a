#pragma once

#include <cstddef>

#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/components/canvas.h"

namespace platform {

// The canvas an interface element belongs to (the nearest one on its object or above it), found
// once and kept while the way up to it is the same: the same parents and, on each object passed,
// the same number of components (so no canvas was added nearer). Elements ask every frame; their
// hierarchy almost never changes.
class CanvasLookup {
 public:
  // The canvas holding `element`, or nullptr when there is none.
  const Canvas* Find(const Transform& element) {
    if (pathLength_ > 0 && StillOnPath(element)) {
      if (const Canvas* kept = canvas_.Live()) return kept;
    }
    return Search(element);
  }

 private:
  const Canvas* Search(const Transform& element);
  // Deeper elements are looked up afresh each time.
  static constexpr int kMaxPath = 6;

  bool StillOnPath(const Transform& element) const {
    const Transform* node = &element;
    for (int i = 0; i < pathLength_; ++i) {
      if (node != path_[i] || node->GetSceneObject().Components().size() != componentCounts_[i]) return false;
      node = node->Parent();
    }
    return true;
  }

  Ref<Canvas> canvas_;
  const Transform* path_[kMaxPath]{};  // the element, its parent, ..., the canvas's object
  size_t componentCounts_[kMaxPath]{};
  int pathLength_ = 0;  // 0: nothing kept
};

}  // namespace platform
