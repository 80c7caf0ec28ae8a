/*
 * Arranges three rows of equal height in a vertical list, with the middle one inactive, and checks
 * the vertical edges of the other two. Arrange() is called directly, so no frame loop is needed.
 */
#include "platform/ui/components/vertical_layout.h"

#include <gtest/gtest.h>

#include "platform/scene/scene.h"
#include "platform/ui/components/canvas.h"
#include "platform/ui/components/rect_transform.h"

namespace platform {
namespace {

TEST(VerticalLayout, StacksActiveChildrenTopDownInChildOrder) {
  Scene scene;
  scene.MakeActive();
  SceneObject& canvas = scene.CreateObject("canvas");
  canvas.AddComponent<Canvas>();
  SceneObject& list = scene.CreateObject("list", &canvas.GetTransform());
  auto& listRect = list.AddComponent<RectTransform>();
  listRect.sizeDelta = Vec2(400.0f, 600.0f);
  auto& layout = list.AddComponent<VerticalLayout>();
  layout.spacing = 10.0f;
  RectTransform* rows[3];
  for (int i = 0; i < 3; ++i) {
    SceneObject& row = scene.CreateObject("row", &list.GetTransform());
    rows[i] = &row.AddComponent<RectTransform>();
    rows[i]->sizeDelta = Vec2(400.0f, 50.0f);
  }
  // Must happen before Arrange(), which is run only once.
  rows[1]->GetSceneObject().SetActive(false);
  layout.Arrange();
  const Rect top = rows[0]->CanvasRect();
  const Rect next = rows[2]->CanvasRect();
  const Rect parent = listRect.CanvasRect();
  // With y growing upwards, min.y + size.y is a top edge. The third row's top belongs 60 below the
  // list's top, and would be 120 below if the hidden row counted.
  EXPECT_FLOAT_EQ(top.min.y + top.size.y, parent.min.y + parent.size.y);
  // The inactive row takes no room: the third row sits right under the first.
  EXPECT_FLOAT_EQ(next.min.y + next.size.y, top.min.y - 10.0f);
}

}  // namespace
}  // namespace platform
