/*
 * Checks that a reload requested in mid frame waits for the end of that frame, then replaces the
 * running match with a newly loaded one.
 */
#include "game/presentation/reload.h"

#include <gtest/gtest.h>

#include "game/match/level_manager.h"
#include "platform/scene/scene.h"
#include "support/scene_fixture.h"

namespace game {
namespace {

class ReloadTest : public testing_support::SceneFixture {};

TEST_F(ReloadTest, RestartsTheMatchWithAFreshSceneAtTheFramesEnd) {
  Reload* reload = nullptr;
  LoadScene([&](platform::Scene& scene) {
    scene.CreateObject("level").AddComponent<LevelManager>();
    reload = &scene.CreateObject("button").AddComponent<Reload>();
  });
  StepFrames(1);
  // A state the new match does not begin in, so finding Start afterwards shows that the old state
  // was not carried over.
  LevelManager::Live()->gameState = LevelManager::GameState::Lose;
  const platform::Ref<LevelManager> before = LevelManager::InstanceRef();
  const int loads = scenes_.LoadCount();
  reload->ReloadScene();
  EXPECT_EQ(scenes_.LoadCount(), loads) << "not in the middle of a frame";
  StepFrames(1);
  EXPECT_EQ(scenes_.LoadCount(), loads + 1);
  // The reference tests false once the old manager is gone.
  EXPECT_FALSE(before);
  ASSERT_NE(LevelManager::Live(), nullptr);
  EXPECT_EQ(LevelManager::Live()->gameState, LevelManager::GameState::Start);
}

}  // namespace
}  // namespace game
