#include "platform/ui/components/safe_area_placement.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/screen.h"
#include "platform/scene/scene.h"
#include "platform/ui/components/canvas.h"
#include "platform/ui/components/rect_transform.h"
#include "support/scene_fixture.h"

namespace platform {
namespace {

// At the reference size the canvas scale is 1, so pixels and canvas units agree.
class SafeAreaPlacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1080, 1920);
    Screen::SetSafeAreaInsets({10.0f, 20.0f, 100.0f, 60.0f});
    scene_.MakeActive();
    canvas_.AddComponent<Canvas>();
  }
  // The insets are set through a static call and would otherwise outlast the fixture.
  void TearDown() override { Screen::SetSafeAreaInsets({}); }

  Rect Place(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
    SceneObject& element = scene_.CreateObject("element", &canvas_.GetTransform());
    auto& rect = element.AddComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    last_ = &element.AddComponent<SafeAreaPlacement>();
    // The margin has to be set before Apply(), which is called by hand here.
    last_->margin = 5.0f;
    last_->Apply();
    return rect.CanvasRect();
  }

  SafeAreaPlacement* last_ = nullptr;
  // Must stay declared before canvas_, whose initializer creates an object in this scene.
  Scene scene_;
  SceneObject& canvas_ = scene_.CreateObject("canvas");
};

TEST_F(SafeAreaPlacementTest, MeasuresEachAnchoredEdgeFromTheSafeArea) {
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Rect expected;
  };
  // Safe area with the margin: x from 15 to 1055, y from 65 to 1815.
  const Case cases[] = {
      {"top right corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {200, 100}, {{855, 1715}, {200, 100}}},
      {"top left, offset", {0, 1}, {0, 1}, {0, 1}, {30, -40}, {200, 100}, {{45, 1675}, {200, 100}}},
      {"bottom centre", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {300, 50}, {{385, 65}, {300, 50}}},
      {"stretched over the screen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{15, 65}, {1040, 1750}}},
      {"stretched row, centre pivot", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 160},
       {{15, 860}, {1040, 160}}},  // centred in the safe area, whose middle is at 940
  };
  // For the top right corner, the right edge is 1080 - 20 - 5 = 1055 and the top is 1920 - 100 - 5
  // = 1815, so a 200 x 100 element starts at (855, 1715).
  for (const Case& c : cases) {
    const Rect rect = Place(c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
    EXPECT_NEAR(rect.min.x, c.expected.min.x, 1e-3f) << c.name;
    EXPECT_NEAR(rect.min.y, c.expected.min.y, 1e-3f) << c.name;
    EXPECT_NEAR(rect.size.x, c.expected.size.x, 1e-3f) << c.name;
    EXPECT_NEAR(rect.size.y, c.expected.size.y, 1e-3f) << c.name;
  }
}

TEST_F(SafeAreaPlacementTest, FollowsChangedInsetsWithoutDrifting) {
  const Rect first = Place({1, 1}, {1, 1}, {1, 1}, {0, 0}, {200, 100});
  SafeAreaPlacement& placement = *last_;
  // An Apply() that built on its own last result would lower the element by another 105 each time.
  for (int i = 0; i < 3; ++i) placement.Apply();  // applying again keeps the place
  const RectTransform& rect = *placement.GetComponent<RectTransform>();
  EXPECT_NEAR(rect.CanvasRect().min.y, first.min.y, 1e-3f);
  // With no insets only the margin of 5 remains, so the lower edge rises from 1715 to 1815.
  Screen::SetSafeAreaInsets({});
  placement.Apply();
  EXPECT_NEAR(rect.CanvasRect().min.y, 1920.0f - 5.0f - 100.0f, 1e-3f);
  EXPECT_NEAR(rect.CanvasRect().min.x, 1080.0f - 5.0f - 200.0f, 1e-3f);
}

// Frames where nothing changed skip the work; any change of what the placement reads places the
// element again, exactly as a fresh placement under the new conditions would.
TEST_F(SafeAreaPlacementTest, PlacesAgainWhenAnythingItReadsChanges) {
  struct Case {
    const char* name;
    std::function<void(RectTransform&, SafeAreaPlacement&)> change;
  };
  const Case cases[] = {
      {"screen resized (canvas scale)", [](RectTransform&, SafeAreaPlacement&) { Screen::SetSize(720, 1280); }},
      {"screen turned", [](RectTransform&, SafeAreaPlacement&) { Screen::SetSize(1920, 1080); }},
      {"insets changed", [](RectTransform&, SafeAreaPlacement&) { Screen::SetSafeAreaInsets({0, 0, 300, 0}); }},
      {"margin changed", [](RectTransform&, SafeAreaPlacement& p) { p.margin = 40.0f; }},
      {"anchors changed", [](RectTransform& r, SafeAreaPlacement&) { r.anchorMin = r.anchorMax = Vec2(0, 1); }},
      {"pivot changed", [](RectTransform& r, SafeAreaPlacement&) { r.pivot = Vec2(0.5f, 0.5f); }},
      {"moved by other code", [](RectTransform& r, SafeAreaPlacement&) { r.anchoredPosition = Vec2(-300, 0); }},
      {"resized by other code", [](RectTransform& r, SafeAreaPlacement&) { r.sizeDelta = Vec2(1, 1); }},
  };
  for (const Case& c : cases) {
    Screen::SetSize(1080, 1920);
    Screen::SetSafeAreaInsets({10.0f, 20.0f, 100.0f, 60.0f});
    Place({1, 1}, {1, 1}, {1, 1}, {0, 0}, {200, 100});
    SafeAreaPlacement& placement = *last_;
    RectTransform& rect = *placement.GetComponent<RectTransform>();
    placement.Apply();
    c.change(rect, placement);
    placement.Apply();
    // A twin with the same file values, placed for the first time under the changed conditions.
    SceneObject& twinObject = scene_.CreateObject("twin", &canvas_.GetTransform());
    auto& twin = twinObject.AddComponent<RectTransform>();
    twin.anchorMin = rect.anchorMin;
    twin.anchorMax = rect.anchorMax;
    twin.pivot = rect.pivot;
    twin.anchoredPosition = Vec2(0.0f);
    twin.sizeDelta = Vec2(200, 100);
    auto& twinPlacement = twinObject.AddComponent<SafeAreaPlacement>();
    twinPlacement.margin = placement.margin;
    twinPlacement.Apply();
    EXPECT_EQ(rect.anchoredPosition, twin.anchoredPosition) << c.name;
    EXPECT_EQ(rect.sizeDelta, twin.sizeDelta) << c.name;
  }
}

// In a running scene the elements rest after their first frame and their canvas places them
// again on the frame the screen changes.
class WatchedPlacementTest : public testing_support::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    Screen::SetSize(1080, 1920);
    Screen::SetSafeAreaInsets({0.0f, 0.0f, 100.0f, 0.0f});
    LoadScene([this](Scene& scene) {
      SceneObject& root = scene.CreateObject("canvas");
      canvas_ = &root.AddComponent<Canvas>();
      for (RectTransform*& rect : rects_) {
        SceneObject& element = scene.CreateObject("element", &root.GetTransform());
        rect = &element.AddComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = rect->pivot = Vec2(0.5f, 1.0f);
        rect->sizeDelta = Vec2(200.0f, 100.0f);
        element.AddComponent<SafeAreaPlacement>();
      }
    });
    StepFrames(2);
  }
  void TearDown() override { Screen::SetSafeAreaInsets({}); }

  // Every element's top edge lies `inset` below the screen's top.
  void ExpectTopsAt(float inset, const char* when) {
    for (const RectTransform* rect : rects_) {
      const Rect placed = rect->CanvasRect();
      EXPECT_FLOAT_EQ(placed.min.y + placed.size.y, 1920.0f - inset) << when;
    }
  }

  Canvas* canvas_ = nullptr;
  RectTransform* rects_[2]{};
};

TEST_F(WatchedPlacementTest, ElementsRestUntilTheScreenChangesAndFollowItThatFrame) {
  ExpectTopsAt(100.0f, "first frames");
  // A resting element is not placed again while the screen stays: a move by other code stays.
  rects_[0]->anchoredPosition.y = -50.0f;
  StepFrames(3);
  EXPECT_FLOAT_EQ(rects_[0]->anchoredPosition.y, -50.0f);

  Screen::SetSafeAreaInsets({0.0f, 0.0f, 40.0f, 0.0f});
  StepFrames(1);
  ExpectTopsAt(40.0f, "insets changed");
  Screen::SetSize(540, 960);  // half the reference: canvas units stay, the inset counts double
  StepFrames(1);
  ExpectTopsAt(80.0f, "screen resized");
}

TEST_F(WatchedPlacementTest, AnInactiveCanvasHandsItsElementsBackToTheirOwnChecks) {
  canvas_->SetEnabled(false);
  Screen::SetSafeAreaInsets({0.0f, 0.0f, 40.0f, 0.0f});
  StepFrames(1);
  ExpectTopsAt(40.0f, "canvas disabled");

  // Enabled again, it watches them once they have rested; an element removed meanwhile is passed over.
  canvas_->SetEnabled(true);
  StepFrames(2);
  ActiveScene().Destroy(rects_[1]->GetSceneObject());
  StepFrames(1);
  Screen::SetSafeAreaInsets({0.0f, 0.0f, 10.0f, 0.0f});
  StepFrames(1);
  const Rect placed = rects_[0]->CanvasRect();
  EXPECT_FLOAT_EQ(placed.min.y + placed.size.y, 1910.0f);
}

}  // namespace
}  // namespace platform
