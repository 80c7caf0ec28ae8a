// Steering the player of the game's own match scene without a pointer, through the input
// service as the desktop back end feeds it: held keys, a controller's stick and buttons.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/game_setup.h"
#include "app/sim/headless_game.h"
#include "game/characters/character_actions.h"
#include "game/characters/water_jet.h"
#include "game/match/level_manager.h"
#include "platform/input/input.h"
#include "platform/scene/transform.h"

namespace game {
namespace {

using platform::Key;
using platform::Vec2;
using platform::Vec3;

class PlayerSteering : public ::testing::Test {
 protected:
  void SetUp() override {
    app::HeadlessGame::Setup setup;
    setup.assetFolder = app::GameSetup::DefaultAssetFolder();
    game_ = std::make_unique<app::HeadlessGame>(setup);
    game_->Loop().SetInputLatch({});  // nobody but the test touches the input
    game_->RunFrames(10);
  }
  // Starts the match with the controller's south button, as a player without a mouse would.
  void StartWithTheController() {
    Script().SetKey(Key::PadSouth, true);
    game_->RunFrames(1);
    Script().SetKey(Key::PadSouth, false);
    // A tank that never runs dry keeps the player flying, out of its rivals' reach.
    LevelManager::Live()->mainCharacter->jet->rateOfDescent = 0.0f;
    game_->RunFrames(40);  // the start panel fades, the player hovers
  }
  platform::ScriptedInput& Script() { return game_->Input(); }
  Vec3 PlayerPosition() const { return LevelManager::Live()->mainCharacter->GetTransform().Parent()->Position(); }
  // How far the player travels in one second of the given input.
  Vec3 Travel(const std::vector<Key>& keys, const Vec2& stick) {
    const Vec3 before = PlayerPosition();
    for (Key key : keys) Script().SetKey(key, true);
    Script().SetStick(stick);
    game_->RunFrames(60);
    for (Key key : keys) Script().SetKey(key, false);
    Script().SetStick(Vec2(0.0f));
    return PlayerPosition() - before;
  }

  std::unique_ptr<app::HeadlessGame> game_;
};

TEST_F(PlayerSteering, TheSouthButtonStartsTheMatch) {
  EXPECT_EQ(LevelManager::Live()->gameState, LevelManager::GameState::Start);
  StartWithTheController();
  EXPECT_EQ(LevelManager::Live()->gameState, LevelManager::GameState::Play);
}

TEST_F(PlayerSteering, KeysAndTheStickMoveThePlayerWhereTheyPoint) {
  StartWithTheController();
  struct Case {
    const char* name;
    std::vector<Key> keys;
    Vec2 stick;
    Vec2 direction;  // on the board: x right, z away from the camera
  };
  const std::vector<Case> cases = {
      {"D", {Key::D}, {0, 0}, {1, 0}},          {"left arrow", {Key::Left}, {0, 0}, {-1, 0}},
      {"W", {Key::W}, {0, 0}, {0, 1}},          {"down arrow", {Key::Down}, {0, 0}, {0, -1}},
      {"stick right", {}, {1, 0}, {1, 0}},      {"stick back", {}, {0, -1}, {0, -1}},
  };
  for (const Case& c : cases) {
    const Vec3 travel = Travel(c.keys, c.stick);
    const Vec2 flat(travel.x, travel.z);
    // At least a unit along the direction, and little across it (a rival may bump the player).
    const float along = glm::dot(flat, c.direction);
    EXPECT_GT(along, 1.0f) << c.name << ": " << flat.x << ", " << flat.y;
    EXPECT_LT(std::abs(c.direction.x * flat.y - c.direction.y * flat.x), 0.25f * along) << c.name;
    Travel({c.direction.x != 0.0f ? (c.direction.x > 0 ? Key::A : Key::D) : (c.direction.y > 0 ? Key::S : Key::W)},
           Vec2(0.0f));  // back toward the middle of the board, clear of the walls
    game_->RunFrames(30);
  }
}

TEST_F(PlayerSteering, LeftShiftOrTheRightShoulderRuns) {
  StartWithTheController();
  const float walk = Travel({Key::D}, {0, 0}).x;
  Travel({Key::A}, {0, 0});
  const float shift = Travel({Key::A, Key::LeftShift}, {0, 0}).x;
  Travel({Key::D}, {0, 0});
  const float shoulder = Travel({Key::PadRightShoulder}, {1, 0}).x;
  EXPECT_GT(-shift, walk * 1.3f);
  EXPECT_GT(shoulder, walk * 1.3f);
}

}  // namespace
}  // namespace game
