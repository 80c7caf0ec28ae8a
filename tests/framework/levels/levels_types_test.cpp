/*
 * Checks that registering the level types makes them usable by name alone. The fixture fills a
 * registry of its own for each test; one test creates every component and asset by name, the other
 * looks up a method by name, invokes it on a live controller and follows the result through a
 * reload.
 */
#include <gtest/gtest.h>

#include "framework/levels/environment_manager.h"
#include "framework/levels/environments.h"
#include "framework/levels/game_level_data.h"
#include "framework/levels/game_levels_controller.h"
#include "framework/levels/levels_types.h"
#include "platform/assets/type_registry.h"
#include "platform/services/analytics_client.h"
#include "platform/services/outbox_transport.h"
#include "platform/services/preferences_store.h"
#include "support/scene_fixture.h"
#include "tests/platform/services/faulty_file_system.h"

namespace framework {
namespace {

class LevelsTypesTest : public testing_support::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    RegisterLevelsTypes(registry_);
  }
  platform::TypeRegistry registry_;
};

TEST_F(LevelsTypesTest, TypesAreCreatedByTheirNames) {
  // The cast shows that the name yields the right class, since a wrong or missing object would
  // both give null.
  EXPECT_NE(
      dynamic_cast<GameLevelsController*>(registry_.CreateComponent("GameLevelsController").get()),
      nullptr);
  EXPECT_NE(
      dynamic_cast<EnvironmentManager*>(registry_.CreateComponent("EnvironmentManager").get()),
      nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<GameLevelData>(registry_.CreateAsset("GameLevelData")),
            nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<Environments>(registry_.CreateAsset("Environments")),
            nullptr);
}

TEST_F(LevelsTypesTest, BoundCompletionAdvancesAndReloads) {
  platform::testing_support::ScratchFolder folder;
  platform::PreferencesStore preferences(folder.path());
  platform::AnalyticsClient analytics(std::make_unique<platform::OutboxTransport>(folder.path()));
  GameLevelsController::SetServices(&preferences, &analytics);
  LoadScene([](platform::Scene& scene) {
    auto& controller = scene.CreateObject("levels").AddComponent<GameLevelsController>();
    // Two unset entries are enough, as only the index matters here: completing index 0 moves to 1,
    // where a single entry would wrap back to 0.
    controller.gameLevels.resize(2);
  });
  const platform::BindableMethod* complete =
      registry_.FindMethod("GameLevelsController.CompleteGameLevel");
  ASSERT_NE(complete, nullptr);
  complete->invoke(*GameLevelsController::Instance(), platform::MethodArg{});
  // Invoking the method only queues the reload; this frame performs it, which makes two loads with
  // the first.
  StepFrames(1);
  EXPECT_EQ(scenes_.LoadCount(), 2);
  EXPECT_EQ(GameLevelsController::Instance()->CurrentGameLevelIndex(), 1);
  // These are only looked up, not invoked, and the name in the message tells which one is missing.
  for (const char* name : {"StartGameLevel", "WinGameLevel", "FailGameLevel", "Reload",
                           "StartEvent", "CompleteEvent", "FailEvent"}) {
    EXPECT_NE(registry_.FindMethod("GameLevelsController", name), nullptr) << name;
  }
  GameLevelsController::SetServices(nullptr, nullptr);  // the scene outlives these services
}

}  // namespace
}  // namespace framework
