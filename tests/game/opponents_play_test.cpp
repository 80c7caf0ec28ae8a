// Opponents played headless through the real frame loop: they fly from tile to tile, water and
// fortify, come down when their tanks run dry, walk to a gallon and take off again; and one of
// them chases the player once it is on foot and kills it, which loses the match.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/opponents/ground_opponent_state.h"
#include "game/presentation/ui_manager.h"
#include "tests/game/game_test_scene.h"

namespace game {
namespace {

using platform::Vec2;
using platform::Vec3;
using Phase = LevelManager::GameState;

constexpr float kFlightHeight = 2.0f;
constexpr float kNozzleBelowRoot = 0.6f;
constexpr float kTouch = 1.0f + 1e-3f;  // a root sphere (0.5) meets a gallon's trigger (0.5)

float Flat(const Vec3& a, const Vec3& b) { return glm::distance(Vec2(a.x, a.z), Vec2(b.x, b.z)); }

// A 6 x 6 board with running opponent brains; the player's capsule is short enough to stand below
// a hovering rival's nozzle (flight height 2, nozzle 0.6 below the root), and it keeps its height
// while flying (no downward push).
class OpponentsPlayTest : public test_kit::MatchScene {
 protected:
  void SetUp() override {
    MatchScene::SetUp();
    options.boardSize = 6;
    options.opponentBrains = true;
    options.withPlayerMovement = true;
    options.timeToChangeState = 0.25f;
    options.matchTime = 60.0f;
    options.names = {"Mia", "Leo"};
  }

  void BuildMatch() {
    Build();
    auto* capsule = player.root->GetSceneObject().GetComponent<platform::CharacterCapsule>();
    capsule->height = 1.0f;
    capsule->radius = 0.3f;
    capsule->RefreshShape();
    player.movement->m_AntiBumpFactor = 0.0f;
    for (test_kit::Character& opponent : opponents) {
      opponent.jet->FirePoint->GetTransform().SetLocalPosition(Vec3(0.0f, -kNozzleBelowRoot, 0.0f));
    }
  }

  // First activations, the take-off lifts, then the first press.
  void StartPlaying() {
    StepFrames(1);
    StepSeconds(0.6f);
    Press();
    ASSERT_EQ(level->gameState, Phase::Play);
  }

  static bool Alive(const test_kit::Character& character) {
    return static_cast<bool>(platform::Ref<CharacterActions>(character.record));
  }

  const OpponentBaseState* StateOf(const test_kit::Character& opponent) const {
    return opponent.brain->CurrentState();
  }

  int TilesAtLeast(const CharacterActions* record, GridElement::State state) {
    int count = 0;
    for (int id = 0; id < board->NumberOfHexagons(); ++id) {
      const GridElement& tile = Tile(id);
      count += tile.currentState >= state &&
               tile.layers.Owner(static_cast<size_t>(state)).Get() == record;
    }
    return count;
  }

  // Every gallon on the board with its place.
  std::vector<std::pair<platform::Ref<platform::SceneObject>, Vec3>> LiveGallons() {
    std::vector<std::pair<platform::Ref<platform::SceneObject>, Vec3>> gallons;
    for (platform::SceneObject* root : ActiveScene().Roots()) {
      if (root->Name() == "Gallon") gallons.emplace_back(root, root->GetTransform().Position());
    }
    return gallons;
  }

  int ActivePanels() const {
    return winPanel->GetSceneObject().ActiveSelf() + losePanel->GetSceneObject().ActiveSelf() +
           tryAgainPanel->GetSceneObject().ActiveSelf();
  }
};

// What one opponent was seen doing over the frames.
struct Cycle {
  int landings = 0;
  int takeOffs = 0;
  int hoveringFrames = 0;  // in Fortify, still, over a tile
  int wateringFramesAfterTakeOff = 0;
  std::vector<platform::Ref<platform::Transform>> gallons;  // spawned for the current dry spell
  int framesSinceTakeOff = -1;                              // -1 until it took off from a gallon
};

// An opponent as it was before a frame.
struct Before {
  bool flying = false;
  Vec3 position{0.0f};
  std::vector<std::pair<platform::Ref<platform::SceneObject>, Vec3>> gallons;  // all on the board
};

class OpponentCycleTest : public OpponentsPlayTest {
 protected:
  static constexpr int kLiftFrames = 30;  // the lift (0.5 s) and the clearing of gallons (0.5 s)

  // Checks one frame of `opponent` against what it did before it.
  void Watch(test_kit::Character& opponent, Cycle& cycle, const Before& before) {
    const CharacterActions& record = *opponent.record;
    const Vec3 at = opponent.root->Position();
    const bool flies = opponent.jet->ActiveJet();
    if (before.flying && !flies) Landed(opponent, cycle);
    if (!flies) WalkedToAGallon(opponent, cycle, before);
    if (!before.flying && flies) {
      TookOff(opponent, cycle, before);
      return;
    }
    if (!flies) return;
    if (cycle.framesSinceTakeOff >= 0 && ++cycle.framesSinceTakeOff <= kLiftFrames) {
      if (cycle.framesSinceTakeOff == kLiftFrames) {
        for (const auto& gallon : cycle.gallons) EXPECT_FALSE(gallon) << "leftovers cleared";
      }
    } else {
      EXPECT_FLOAT_EQ(at.y, kFlightHeight) << "flying keeps the flight height";
    }
    if (cycle.framesSinceTakeOff > 0 && record.currentGridElement) ++cycle.wateringFramesAfterTakeOff;
    if (StateOf(opponent) == opponent.brain->Fortify && record.currentGridElement &&
        at == before.position) {
      ++cycle.hoveringFrames;
    }
  }

  // Ran dry: the brain grounds it in the same frame, and three gallons wait on the board.
  void Landed(test_kit::Character& opponent, Cycle& cycle) {
    ++cycle.landings;
    EXPECT_EQ(StateOf(opponent), opponent.brain->Grounded);
    cycle.gallons = opponent.record->waterGallons;
    ASSERT_EQ(cycle.gallons.size(), 3u);
    for (const auto& gallon : cycle.gallons) {
      const Vec3 spot = gallon->Position();
      EXPECT_FLOAT_EQ(spot.y, 0.25f);
      EXPECT_TRUE(spot.x >= board->MinWidth() && spot.x <= board->MaxWidth() &&
                  spot.z >= board->MinHeight() && spot.z <= board->MaxHeight());
    }
  }

  // On foot: nothing watered, coming down and straight toward one of its own gallons.
  void WalkedToAGallon(test_kit::Character& opponent, const Cycle& cycle, const Before& before) {
    EXPECT_EQ(StateOf(opponent), opponent.brain->Grounded);
    EXPECT_FALSE(opponent.record->currentGridElement);
    const Vec3 at = opponent.root->Position();
    EXPECT_LE(at.y, before.position.y + 1e-4f);
    const auto& walk = static_cast<const GroundOpponentState&>(*opponent.brain->Grounded);
    ASSERT_TRUE(walk.Target());
    EXPECT_NE(std::find(cycle.gallons.begin(), cycle.gallons.end(), walk.Target()),
              cycle.gallons.end());
    EXPECT_LE(glm::distance(at, walk.TargetPos()),
              glm::distance(before.position, walk.TargetPos()) + 1e-4f);
  }

  // Touched a gallon (any character may take any gallon): it is gone and the opponent flies on.
  void TookOff(test_kit::Character& opponent, Cycle& cycle, const Before& before) {
    ++cycle.takeOffs;
    cycle.framesSinceTakeOff = 0;
    EXPECT_EQ(StateOf(opponent), opponent.brain->Moving);
    EXPECT_LT(before.position.y, 1.3f) << "it came down on its way to the gallon";
    int touched = 0;
    for (const auto& [gallon, spot] : before.gallons) {
      touched += !gallon && glm::distance(before.position, spot) <= kTouch;
    }
    EXPECT_GE(touched, 1);
  }
};

TEST_F(OpponentCycleTest, OpponentsFlyWaterAndFortifyThenLandWalkToAGallonAndTakeOffAgain) {
  options.player.position = Vec3(0.5f, 2.0f, 5 * kRowPitch);  // parked in a corner, never drains
  options.opponents = {{"A", {3.5f, 2.0f, kRowPitch}}, {"B", {4.0f, 2.0f, 4 * kRowPitch}}};
  BuildMatch();
  for (test_kit::Character& opponent : opponents) {
    opponent.brain->fortifyPercentage = 0.8f;
    opponent.jet->rateOfDescent = 0.5f;  // two seconds a tank
  }
  StartPlaying();

  std::vector<Cycle> cycles(opponents.size());
  std::vector<Before> before(opponents.size());
  for (int frame = 0; frame < 450; ++frame) {
    const auto gallons = LiveGallons();
    for (size_t k = 0; k < opponents.size(); ++k) {
      before[k] = {opponents[k].jet->ActiveJet(), opponents[k].root->Position(), gallons};
    }
    StepFrames(1);
    ASSERT_EQ(level->gameState, Phase::Play);
    for (size_t k = 0; k < opponents.size(); ++k) {
      SCOPED_TRACE(opponents[k].record->name + " at frame " + std::to_string(frame));
      ASSERT_TRUE(Alive(opponents[k])) << "no rival flew over it while it was on foot";
      Watch(opponents[k], cycles[k], before[k]);
      if (HasFatalFailure()) return;
    }
  }

  for (size_t k = 0; k < opponents.size(); ++k) {
    const CharacterActions* record = opponents[k].record;
    SCOPED_TRACE(record->name);
    EXPECT_GE(cycles[k].landings, 1);
    EXPECT_GE(cycles[k].takeOffs, 1);
    EXPECT_GT(cycles[k].wateringFramesAfterTakeOff, 0) << "waters again after refilling";
    EXPECT_GT(cycles[k].hoveringFrames, 20) << "lingers over tiles to fortify them";
    EXPECT_GE(TilesAtLeast(record, GridElement::State::Simple), 3) << "flew over several tiles";
    EXPECT_GE(TilesAtLeast(record, GridElement::State::Fortified), 1);
  }
  EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
}

TEST_F(OpponentsPlayTest, AnOpponentChasesThePlayerOnFootAndKillsItWhichLosesTheMatch) {
  options.player.position = Vec3(1.5f, 2.0f, 2 * kRowPitch);
  options.opponents = {{"A", {4.0f, 2.0f, 2 * kRowPitch}}, {"B", {4.5f, 2.0f, 5 * kRowPitch}}};
  BuildMatch();
  player.jet->rateOfDescent = 1.0f;  // on foot after a second of play
  test_kit::Character& attacker = opponents[0];
  test_kit::Character& bystander = opponents[1];
  attacker.brain->attackPlayer = true;
  attacker.brain->attackDistance = 4.0f;
  attacker.brain->fortifyPercentage = 1.0f;
  bystander.brain->fortifyPercentage = 1.0f;  // attackPlayer stays false: it never attacks
  StartPlaying();

  int frame = 0;
  int landedAt = -1;
  int chaseStartedAt = -1;
  for (; frame < 300 && level->gameState == Phase::Play; ++frame) {
    const bool playerFlew = player.jet->ActiveJet();
    const float gapBefore = Flat(attacker.root->Position(), player.root->Position());
    StepFrames(1);
    SCOPED_TRACE("frame " + std::to_string(frame));
    EXPECT_NE(StateOf(bystander), bystander.brain->Attacking);
    if (player.jet->ActiveJet()) {
      EXPECT_NE(StateOf(attacker), attacker.brain->Attacking) << "a flying player is left alone";
      continue;
    }
    if (playerFlew) landedAt = frame;
    if (level->gameState != Phase::Play) break;
    if (StateOf(attacker) == attacker.brain->Attacking) {
      if (chaseStartedAt < 0) chaseStartedAt = frame;
      EXPECT_FLOAT_EQ(attacker.root->Position().y, kFlightHeight);
      EXPECT_LT(Flat(attacker.root->Position(), player.root->Position()), gapBefore + 1e-4f)
          << "the chase closes in";
    }
  }

  ASSERT_GE(landedAt, 0) << "the player's tank ran dry";
  ASSERT_GE(chaseStartedAt, landedAt) << "the chase starts once the player is on foot";
  ASSERT_EQ(level->gameState, Phase::Lose) << "the player was never killed";
  // Killed from straight above, standing on the board.
  EXPECT_LT(Flat(attacker.root->Position(), player.root->Position()), 0.3f);
  EXPECT_LT(player.root->Position().y, 1.0f);
  EXPECT_EQ(player.animator->TriggerCount(CharacterActions::kFallParameter), 1);
  EXPECT_FALSE(player.movement->Enabled());
  EXPECT_FALSE(player.record->dead) << "the player's death ends the match instead";
  EXPECT_TRUE(losePanel->GetSceneObject().ActiveSelf());
  EXPECT_EQ(ActivePanels(), 1);
  EXPECT_EQ(player.mesh->Layer(), platform::Layers::NameToLayer(UIManager::kDeadPlayerLayer));
  for (const auto& row : ui->Rows()) EXPECT_FALSE(row->isDead->ActiveSelf());

  // The match stays lost: the screen greys, the lose panel fades in, nothing moves or counts.
  const std::string timerText = timer->text;
  const Vec3 attackerAt = attacker.root->Position();
  const int32_t attackerLand = attacker.record->conqueredLand;
  StepSeconds(1.1f);
  EXPECT_FLOAT_EQ(volume->saturation, UIManager::kDeadSaturation);
  EXPECT_FLOAT_EQ(losePanel->alpha, 1.0f);
  EXPECT_EQ(ActivePanels(), 1);
  EXPECT_EQ(level->gameState, Phase::Lose);
  EXPECT_EQ(timer->text, timerText);
  EXPECT_EQ(attacker.root->Position(), attackerAt);
  EXPECT_EQ(attacker.record->conqueredLand, attackerLand);
  EXPECT_EQ(player.animator->TriggerCount(CharacterActions::kFallParameter), 1);
  EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
}

}  // namespace
}  // namespace game
