#include "platform/ui/components/vertical_layout.h"

#include "platform/assets/field_visitor.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/components/rect_transform.h"

namespace platform {

void VerticalLayout::Fields(FieldVisitor& visitor) {
  Field(visitor, "spacing", spacing);
  Field(visitor, "paddingTop", paddingTop);
}

void VerticalLayout::OnLateFrame() {
  Arrange();
  if (GetScene().Headless()) StopTicking(Tick::LateFrame);
}

void VerticalLayout::Arrange() {
  float top = -paddingTop;  // offset from the parent's top edge, growing downward
  for (Transform* child : GetTransform().Children()) {
    SceneObject& object = child->GetSceneObject();
    if (!object.ActiveSelf()) continue;
    RectTransform* rect = object.GetComponent<RectTransform>();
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
