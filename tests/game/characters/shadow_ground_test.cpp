/*
 * Checks the height search that tells a blob shadow where the ground is. Each case of the first
 * test loads a fresh scene, adds at most one obstacle, moves the character and compares the
 * returned height exactly. The second test goes through the shadow component instead: it moves the
 * object between updates and reads back the height stored on the shadow.
 */
#include "game/characters/shadow_ground.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/render/components/blob_shadow.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"
#include "support/scene_fixture.h"
#include "tests/game/characters/hover_over_ground.h"

namespace game {
namespace {

using platform::Vec3;

constexpr float kNothing = -std::numeric_limits<float>::infinity();

using hover_test::AddBox;

// A tile with its top at 0.5 under a hovering character whose own capsule reaches below its
// bottom; the shadow looks past the character itself, triggers and the UI layer.
class ShadowGroundTest : public testing_support::SceneFixture {
 protected:
  void Build(platform::Scene& scene) {
    character = &hover_test::AddGroundAndHoveringCharacter(scene, "tile");
    shadow = &character->AddComponent<platform::BlobShadow>();
    // The same half unit the first test adds by hand, so both tests measure from the object's
    // bottom.
    shadow->heightOffset = -0.5f;
  }

  platform::SceneObject* character = nullptr;
  platform::BlobShadow* shadow = nullptr;
};

TEST_F(ShadowGroundTest, TheGroundIsTheFirstSolidThingBelowThatStays) {
  struct Case {
    const char* name;
    void (*add)(platform::Scene&);
    Vec3 at;
    float ground;
  };
  const Case cases[] = {
      {"on a tile, past its own capsule", [](platform::Scene&) {}, Vec3(0, 3, 0), 0.5f},
      {"through a trigger",
       [](platform::Scene& scene) {
         AddBox(scene, "gallon", Vec3(0.0f, 1.0f, 0.0f), Vec3(0.5f), true);
       },
       Vec3(0, 3, 0), 0.5f},
      {"through the UI layer",
       [](platform::Scene& scene) {
         platform::SceneObject& panel = AddBox(scene, "panel", Vec3(0.0f, 1.0f, 0.0f), Vec3(0.5f));
         panel.SetLayer(platform::Layers::NameToLayer("UI"));
         // AddBox has already made the collider when the layer changes, so its shape is refreshed
         // before the query.
         panel.GetComponent<platform::BoxCollider>()->RefreshShape();
       },
       Vec3(0, 3, 0), 0.5f},
      {"on a rival below",
       [](platform::Scene& scene) {
         // The box is centred at 1 and half a unit high, so its top is 1 + 0.25 = 1.25. The
         // trigger and UI boxes have the same size and place: 1.25 there would mean they were not
         // skipped.
         AddBox(scene, "rival", Vec3(0.0f, 1.0f, 0.0f), Vec3(0.5f));
       },
       Vec3(0, 3, 0), 1.25f},
      {"past a rival removed this frame",
       [](platform::Scene& scene) {
         // No frame runs between Destroy and the query, so the box must stop counting at once.
         scene.Destroy(AddBox(scene, "drowned rival", Vec3(0.0f, 1.0f, 0.0f), Vec3(0.5f)));
       },
       Vec3(0, 3, 0), 0.5f},
      {"over the sea: nothing below", [](platform::Scene&) {}, Vec3(40, 3, 0), kNothing},
      {"a floor beyond reach counts as nothing",
       [](platform::Scene& scene) {
         // The top is at -40 + 0.5 = -39.5, which is 42 below the query's start at 2.5.
         AddBox(scene, "deep floor", Vec3(40.0f, -40.0f, 0.0f), Vec3(4.0f, 1.0f, 4.0f));
       },
       Vec3(40, 3, 0), kNothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadScene([&](platform::Scene& scene) { Build(scene); });
    c.add(ActiveScene());
    character->GetTransform().SetPosition(c.at);
    const platform::Transform& self = character->GetTransform();
    EXPECT_EQ(ShadowGroundHeight(self.Position() + Vec3(0.0f, -0.5f, 0.0f), self), c.ground);
  }
}

// The shadow is told the ground under its object's bottom, wherever the object is now.
TEST_F(ShadowGroundTest, TheShadowIsToldTheGroundUnderItsObjectsBottom) {
  LoadScene([&](platform::Scene& scene) { Build(scene); });
  UpdateShadowGround(*shadow);
  EXPECT_EQ(shadow->groundHeight, 0.5f);
  character->GetTransform().SetPosition(Vec3(40.0f, 3.0f, 0.0f));
  UpdateShadowGround(*shadow);
  EXPECT_EQ(shadow->groundHeight, kNothing);
  // Its bottom below the tile's top: the tile is not under it.
  character->GetTransform().SetPosition(Vec3(0.0f, 0.8f, 0.0f));
  // The bottom is at 0.8 - 0.5 = 0.3, under the tile's top at 0.5.
  UpdateShadowGround(*shadow);
  EXPECT_EQ(shadow->groundHeight, kNothing);
}

}  // namespace
}  // namespace game
