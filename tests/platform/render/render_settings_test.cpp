#include "platform/render/components/render_settings.h"

#include <gtest/gtest.h>

#include "platform/loop/scene_manager.h"
#include "platform/scene/scene.h"

namespace platform {
namespace {

// Each scene starts from the default look and keeps its own; a reload of the same scene starts
// afresh, and while a scene is built its settings are already the ones drawn afterwards.
TEST(RenderSettingsTest, EachLoadedSceneHasItsOwnLookStartingFromTheDefaults) {
  const RenderSettings defaults;
  SceneManager scenes;
  float densityWhileBuilding = -1.0f;
  scenes.AddScene("foggy", [](Scene&) {
    RenderSettings::Current().fog = true;
    RenderSettings::Current().fogDensity = 0.2f;
  });
  scenes.AddScene("plain", [&](Scene&) { densityWhileBuilding = RenderSettings::Current().fogDensity; });

  scenes.LoadNow(0);
  EXPECT_TRUE(RenderSettings::Current().fog);
  EXPECT_FLOAT_EQ(RenderSettings::Current().fogDensity, 0.2f);

  scenes.LoadNow(1);
  EXPECT_FLOAT_EQ(densityWhileBuilding, defaults.fogDensity);
  EXPECT_FALSE(RenderSettings::Current().fog);

  RenderSettings::Current().skybox = "";
  scenes.LoadNow(1);
  EXPECT_EQ(RenderSettings::Current().skybox, defaults.skybox);
}

}  // namespace
}  // namespace platform
