/*
 * Checks at what height the water of a beam lands under a hovering character. The scene is built
 * afresh for each case with the beam as a child of the character, one more object is added below
 * it, and BeamLandingHeight is asked directly without stepping a frame.
 */
#include "game/characters/beam_landing.h"

#include <gtest/gtest.h>

#include "platform/render/components/water_beam_effect.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"
#include "support/scene_fixture.h"
#include "tests/game/characters/hover_over_ground.h"

namespace game {
namespace {

using platform::Vec3;

using hover_test::AddBox;

// A beam hanging from the hovering character, above the bottom of its capsule. The water falls
// past the character itself, triggers and the UI layer.
class BeamLandingTest : public testing_support::SceneFixture {
 protected:
  void Build(platform::Scene& scene) {
    platform::SceneObject& character = hover_test::AddGroundAndHoveringCharacter(scene, "ground");
    beam = &scene.CreateObject("beam", &character.GetTransform()).GetTransform();
    // The offset is local, so the beam follows its parent: with the character at height 3 it hangs
    // at 3 + 1.5 = 4.5.
    beam->SetLocalPosition(Vec3(0.0f, 1.5f, 0.0f));
  }

  platform::Transform* beam = nullptr;
};

TEST_F(BeamLandingTest, TheWaterLandsOnTheFirstSolidThingBelowThatStays) {
  struct Case {
    const char* name;
    void (*add)(platform::Scene&);
    float landing;
  };
  // Boxes are given by centre and full size, so the rival at height 1 with size 0.5 has its top at
  // 1 + 0.25 = 1.25. The other cases must reach the ground at 0.5.
  const Case cases[] = {
      {"past its own capsule onto the ground", [](platform::Scene&) {}, 0.5f},
      {"through a trigger",
       [](platform::Scene& scene) {
         AddBox(scene, "gallon", Vec3(0.0f, 1.0f, 0.0f), Vec3(0.5f), true);
       },
       0.5f},
      {"through the UI layer",
       [](platform::Scene& scene) {
         platform::SceneObject& panel = AddBox(scene, "panel", Vec3(0.0f, 1.0f, 0.0f), Vec3(0.5f));
         panel.SetLayer(platform::Layers::NameToLayer("UI"));
         // The collider was made before the layer changed, so its shape is refreshed to carry the
         // new layer.
         panel.GetComponent<platform::BoxCollider>()->RefreshShape();
       },
       0.5f},
      {"on a rival below",
       [](platform::Scene& scene) {
         AddBox(scene, "rival", Vec3(0.0f, 1.0f, 0.0f), Vec3(0.5f));
       },
       1.25f},
      {"past a rival removed this frame",
       [](platform::Scene& scene) {
         // No frame runs after this call, so the query must itself pass over an object already
         // marked for removal.
         scene.Destroy(AddBox(scene, "drowned rival", Vec3(0.0f, 1.0f, 0.0f), Vec3(0.5f)));
       },
       0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadScene([&](platform::Scene& scene) { Build(scene); });
    c.add(ActiveScene());
    EXPECT_NEAR(BeamLandingHeight(*beam), c.landing, 1e-5f);
  }
}

TEST_F(BeamLandingTest, WithNothingWithinReachTheWaterFallsItsWholeLength) {
  LoadScene([&](platform::Scene& scene) {
    Build(scene);
    // Its top is at -40 + 0.5 = -39.5, 44 below the beam, which is expected to be out of reach.
    AddBox(scene, "deep floor", Vec3(40.0f, -40.0f, 0.0f), Vec3(4.0f, 1.0f, 4.0f));
  });
  beam->Parent()->SetPosition(Vec3(40.0f, 3.0f, 0.0f));  // over the deep floor
  // Out of reach and nothing at all give the same answer: the beam's height less its full length.
  EXPECT_EQ(BeamLandingHeight(*beam), 4.5f - platform::WaterBeamEffect::kMaxLength);
  beam->Parent()->SetPosition(Vec3(90.0f, 3.0f, 0.0f));  // over nothing
  EXPECT_EQ(BeamLandingHeight(*beam), 4.5f - platform::WaterBeamEffect::kMaxLength);
}

}  // namespace
}  // namespace game
