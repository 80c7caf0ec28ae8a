#include "platform/ui/components/vertical_layout.h"

#include "platform/assets/field_visitor.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/components/rect_transform.h"

namespace platform {

void VerticalLayout::Fields(FieldVisitor& visitor) {
  Field(visitor, "spacing", spacing);
  Field(visitor, "paddingTop", paddingTop);
}

void VerticalLayout::Arrange() {
  const std::vector<Transform*>& children = GetTransform().Children();
  if (rows_.size() < children.size()) rows_.resize(children.size());
  float top = -paddingTop;  // offset from the parent's top edge, growing downward
  for (size_t i = 0; i < children.size(); ++i) {
    const Transform& child = *children[i];
    if (!child.GetSceneObject().ActiveSelf()) continue;
    RectTransform* rect = RectOf(i, child);
    if (!rect) continue;
    // Anchor each row to the top edge, keep its own horizontal anchors and height.
    rect->anchorMin.y = 1.0f;
    rect->anchorMax.y = 1.0f;
    rect->pivot.y = 1.0f;
    rect->anchoredPosition.y = top;
    top -= rect->sizeDelta.y + spacing;
  }
}

}  // namespace platform
