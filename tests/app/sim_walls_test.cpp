// The sim's own watch over the walls: a character whose root stands outside them is an error in
// the log, once per character and match.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/sim/headless_game.h"
#include "app/sim/sim_runner.h"
#include "game/characters/character_actions.h"
#include "game/match/level_manager.h"
#include "platform/core/log.h"
#include "platform/physics/components/physics.h"

namespace app {
namespace {

TEST(SimWalls, ACharacterOutsideTheWallsIsLoggedOncePerMatch) {
  platform::LogCapture log;
  HeadlessGame::Setup setup;
  setup.assetFolder = SimRunner::DefaultAssetFolder();
  HeadlessGame game(setup);
  game.RunFrames(2);
  EXPECT_EQ(game.CheckWalls(), 0);
  EXPECT_TRUE(log.Errors().empty());

  const game::LevelManager* level = game::LevelManager::Live();
  ASSERT_NE(level, nullptr);
  platform::Transform* root = level->mainCharacter->GetTransform().Parent();
  ASSERT_NE(root, nullptr);
  root->SetPosition(platform::Vec3(-3.0f, 2.0f, 4.0f));
  EXPECT_EQ(game.CheckWalls(), 1);
  EXPECT_EQ(game.CheckWalls(), 1);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("Player is outside the walls at (-3.00, 2.00, 4.00)"),
            std::string::npos)
      << log.Errors()[0];
}

}  // namespace
}  // namespace app

namespace app {
namespace {

namespace app {
namespace {

// The sim's check of the land counts: a count that differs from the tiles owned is an error.
TEST(SimLand, ACountThatDiffersFromTheTilesOwnedIsLogged) {
  platform::LogCapture log;
  HeadlessGame::Setup setup;
  setup.assetFolder = SimRunner::DefaultAssetFolder();
  HeadlessGame game(setup);
  game.RunFrames(2);
  EXPECT_EQ(game.CheckLand(), 0);
  game::LevelManager* level = game::LevelManager::Live();
  ASSERT_NE(level, nullptr);
  level->mainCharacter->conqueredLand += 2;
  EXPECT_EQ(game.CheckLand(), 1);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(log.Errors()[0], "Player counts 2 tiles but owns 0");
}

}  // namespace
}  // namespace app

// On a 2 x 2 board the cast barely fits, so every body is crowded against the walls by the
// others; still nobody stands outside them.
TEST(SimWalls, ACrowdedTinyBoardKeepsEveryoneInside) {
  SimOptions options;
  options.matches = 20;
  options.board = 2;
  std::ostringstream out, err;
  ASSERT_EQ(SimRunner(options).Run(out, err), 0) << err.str();
  EXPECT_EQ(err.str().find("outside the walls"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace app
