#include "platform/ui/components/vertical_layout.h"

#include <gtest/gtest.h>

#include "platform/scene/scene.h"
#include "platform/ui/components/canvas.h"
#include "platform/ui/components/rect_transform.h"

namespace platform {
namespace {

// A 400 x 600 list on a canvas, stacking its rows 10 apart.
class VerticalLayoutTest : public ::testing::Test {
 protected:
  VerticalLayoutTest() {
    scene.MakeActive();
    canvas.AddComponent<Canvas>();
    listRect.sizeDelta = Vec2(400.0f, 600.0f);
    layout.spacing = 10.0f;
  }

  Scene scene;
  SceneObject& canvas = scene.CreateObject("canvas");
  SceneObject& list = scene.CreateObject("list", &canvas.GetTransform());
  RectTransform& listRect = list.AddComponent<RectTransform>();
  VerticalLayout& layout = list.AddComponent<VerticalLayout>();
};

TEST_F(VerticalLayoutTest, StacksActiveChildrenTopDownInChildOrder) {
  RectTransform* rows[3];
  for (int i = 0; i < 3; ++i) {
    SceneObject& row = scene.CreateObject("row", &list.GetTransform());
    rows[i] = &row.AddComponent<RectTransform>();
    rows[i]->sizeDelta = Vec2(400.0f, 50.0f);
  }
  rows[1]->GetSceneObject().SetActive(false);
  layout.Arrange();
  const Rect top = rows[0]->CanvasRect();
  const Rect next = rows[2]->CanvasRect();
  const Rect parent = listRect.CanvasRect();
  EXPECT_FLOAT_EQ(top.min.y + top.size.y, parent.min.y + parent.size.y);
  // The inactive row takes no room: the third row sits right under the first.
  EXPECT_FLOAT_EQ(next.min.y + next.size.y, top.min.y - 10.0f);
}

// Rows that move, are replaced or get their rect later are placed at the next arrange.
TEST_F(VerticalLayoutTest, PlacesRowsThatMovedWereReplacedOrGotTheirRectLater) {
  SceneObject& first = scene.CreateObject("first", &list.GetTransform());
  first.AddComponent<RectTransform>().sizeDelta = Vec2(400.0f, 50.0f);
  SceneObject& bare = scene.CreateObject("bare", &list.GetTransform());
  layout.Arrange();

  // The first row moves to the end and grows; the bare row, now first, gets its rect only now.
  first.GetTransform().SetParent(nullptr);
  first.GetTransform().SetParent(&list.GetTransform());
  auto& firstRect = *first.GetComponent<RectTransform>();
  firstRect.sizeDelta.y = 80.0f;
  auto& bareRect = bare.AddComponent<RectTransform>();
  bareRect.sizeDelta = Vec2(400.0f, 50.0f);
  layout.Arrange();
  EXPECT_FLOAT_EQ(bareRect.anchoredPosition.y, 0.0f);
  EXPECT_FLOAT_EQ(firstRect.anchoredPosition.y, -60.0f);
  // A row replaced at the same place is placed too.
  scene.DestroyImmediate(bare);
  SceneObject& next = scene.CreateObject("next", &list.GetTransform());
  auto& nextRect = next.AddComponent<RectTransform>();
  nextRect.sizeDelta = Vec2(400.0f, 30.0f);
  layout.Arrange();
  EXPECT_FLOAT_EQ(firstRect.anchoredPosition.y, 0.0f);
  EXPECT_FLOAT_EQ(nextRect.anchoredPosition.y, -90.0f);
}

}  // namespace
}  // namespace platform
