/*
 * Checks that a CanvasLookup which has already answered once still gives the right canvas after
 * the hierarchy or its components change. The table test asks once, applies one change and asks
 * the same lookup again, comparing the answer with a fresh GetComponentInParent search. The second
 * test starts from an element that has no canvas at all.
 */
#include "platform/ui/components/canvas_lookup.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/scene/scene.h"
#include "platform/ui/components/canvas.h"
#include "platform/ui/components/rect_transform.h"

namespace platform {
namespace {

// The kept canvas must always be the one a fresh search up the parents finds.
TEST(CanvasLookup, FollowsEveryChangeOfTheWayUp) {
  struct Case {
    const char* name;
    std::function<void(Scene&, SceneObject& element, SceneObject& group, SceneObject& other)> change;
  };
  const Case cases[] = {
      {"nothing changed", [](Scene&, SceneObject&, SceneObject&, SceneObject&) {}},
      {"element moved under the other canvas",
       [](Scene&, SceneObject& e, SceneObject&, SceneObject& o) { e.GetTransform().SetParent(&o.GetTransform()); }},
      {"its group moved under the other canvas",
       [](Scene&, SceneObject&, SceneObject& g, SceneObject& o) { g.GetTransform().SetParent(&o.GetTransform()); }},
      {"a nearer canvas added on the group",
       [](Scene&, SceneObject&, SceneObject& g, SceneObject&) { g.AddComponent<Canvas>(); }},
      {"a canvas added on the element itself",
       [](Scene&, SceneObject& e, SceneObject&, SceneObject&) { e.AddComponent<Canvas>(); }},
      {"the canvas removed",
       [](Scene& s, SceneObject& e, SceneObject&, SceneObject&) {
         // The root's canvas is the only one above the element, so once EndFrame has completed the
         // removal both searches must agree on null.
         s.Destroy(*e.GetComponentInParent<Canvas>());
         s.EndFrame(0.0);
       }},
  };
  for (const Case& c : cases) {
    // A scene and a lookup for each case, so no change carries over into the next one.
    Scene scene;
    scene.MakeActive();
    SceneObject& root = scene.CreateObject("root");
    root.AddComponent<Canvas>();
    SceneObject& other = scene.CreateObject("other");
    other.AddComponent<Canvas>().referenceResolution = Vec2(540.0f, 960.0f);
    SceneObject& group = scene.CreateObject("group", &root.GetTransform());
    SceneObject& element = scene.CreateObject("element", &group.GetTransform());
    element.AddComponent<RectTransform>();
    CanvasLookup lookup;
    // This first Find gives the lookup an answer that the change can make stale. Moving the group,
    // for instance, leaves the element's own parent as it was, yet the answer must go from the
    // root's canvas to the other one.
    ASSERT_EQ(lookup.Find(element.GetTransform()), root.GetComponent<Canvas>()) << c.name;
    c.change(scene, element, group, other);
    EXPECT_EQ(lookup.Find(element.GetTransform()), element.GetComponentInParent<Canvas>()) << c.name;
  }
}

TEST(CanvasLookup, AnElementWithoutACanvasFindsOneOnceItIsPutUnderOne) {
  Scene scene;
  scene.MakeActive();
  SceneObject& loose = scene.CreateObject("loose");
  CanvasLookup lookup;
  // A null answer must not stick: the same lookup has to search again after the move.
  EXPECT_EQ(lookup.Find(loose.GetTransform()), nullptr);
  SceneObject& root = scene.CreateObject("root");
  const Canvas& canvas = root.AddComponent<Canvas>();
  loose.GetTransform().SetParent(&root.GetTransform());
  EXPECT_EQ(lookup.Find(loose.GetTransform()), &canvas);
}

}  // namespace
}  // namespace platform
