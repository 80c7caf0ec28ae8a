// The sim's own checks while it plays: a character whose root stands outside the walls, or a
// land count that differs from the tiles owned, is an error in the log.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/sim/headless_game.h"
#include "app/sim/sim_runner.h"
#include "game/characters/character_actions.h"
#include "game/match/level_manager.h"
#include "platform/core/log.h"

namespace app {
namespace {

// The game's own match, two frames in, with the log captured.
class SimChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessGame::Setup setup;
    setup.assetFolder = SimRunner::DefaultAssetFolder();
    game_ = std::make_unique<HeadlessGame>(setup);
    game_->RunFrames(2);
    level_ = game::LevelManager::Live();
    ASSERT_NE(level_, nullptr);
  }

  platform::LogCapture log_;
  std::unique_ptr<HeadlessGame> game_;
  game::LevelManager* level_ = nullptr;
};

TEST_F(SimChecks, ACharacterOutsideTheWallsIsLoggedOncePerMatch) {
  EXPECT_EQ(game_->CheckWalls(), 0);
  EXPECT_TRUE(log_.Errors().empty());
  platform::Transform* root = level_->mainCharacter->GetTransform().Parent();
  ASSERT_NE(root, nullptr);
  root->SetPosition(platform::Vec3(-3.0f, 2.0f, 4.0f));
  EXPECT_EQ(game_->CheckWalls(), 1);
  EXPECT_EQ(game_->CheckWalls(), 1);
  ASSERT_EQ(log_.Errors().size(), 1u);
  EXPECT_NE(log_.Errors()[0].find("Player is outside the walls at (-3.00, 2.00, 4.00)"),
            std::string::npos)
      << log_.Errors()[0];
}

TEST_F(SimChecks, ACountThatDiffersFromTheTilesOwnedIsLogged) {
  EXPECT_EQ(game_->CheckLand(), 0);
  level_->mainCharacter->conqueredLand += 2;
  EXPECT_EQ(game_->CheckLand(), 1);
  ASSERT_EQ(log_.Errors().size(), 1u);
  EXPECT_EQ(log_.Errors()[0], "Player counts 2 tiles but owns 0");
}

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
