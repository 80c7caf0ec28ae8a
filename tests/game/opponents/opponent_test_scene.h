#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/characters/character_actions.h"
#include "game/characters/water_jet.h"
#include "game/match/grid_element.h"
#include "game/match/grid_generator.h"
#include "game/match/level_manager.h"
#include "game/opponents/opponent_state_manager.h"
#include "platform/render/components/animation_controller.h"
#include "platform/render/components/mesh_filter.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_template.h"
#include "support/scene_fixture.h"

namespace game::testing {

// A tile one unit across with no looks and no collider: enough for numbering and neighbours.
class BareTileTemplate : public platform::SceneTemplate {
 public:
  platform::SceneObject& Build(platform::Scene& scene, platform::Transform* parent) const override {
    platform::SceneObject& tile = scene.CreateObject("tile", parent);
    auto& mesh = tile.AddComponent<platform::MeshFilter>();
    mesh.bounds.size = platform::Vec3(1.0f, 0.2f, 1.0f);
    tile.AddComponent<GridElement>().mesh = &mesh;
    return tile;
  }
};

// A gallon that is only a position: a root with an empty child.
class BareGallonTemplate : public platform::SceneTemplate {
 public:
  platform::SceneObject& Build(platform::Scene& scene, platform::Transform* parent) const override {
    platform::SceneObject& root = scene.CreateObject("gallon", parent);
    scene.CreateObject("pickup", &root.GetTransform());
    return root;
  }
};

// A match scene built in code: a 3 × 3 board, the level manager, a player and one opponent.
// Records are disabled so that nothing casts rays: the tests set the tile under a nozzle by hand.
// Jets never drain unless a test drains them; phase starts at Start.
class OpponentTestScene : public testing_support::SceneFixture {
 protected:
  static constexpr float kStep = 0.02f;
  static constexpr int kBoardSize = 3;
  static constexpr float kOpponentSpeed = 3.0f;
  static constexpr int kSettleFrames = 30;
  // Tile 4 is (1, 1), at (0.5, 0, kRowPitch); its flying point is where the opponent starts.
  static constexpr int kCentreTile = 4;

  struct Character {
    platform::Transform* root = nullptr;
    CharacterActions* record = nullptr;
    WaterJet* jet = nullptr;
  };

  void SetUp() override {
    SceneFixture::SetUp();
    SetSteps(kStep, kStep);
  }

  // Builds the scene; `configure` may adjust the opponent's brain before its creation step.
  void BuildScene(const platform::Vec3& opponentAt = {0.5f, 2.0f, kRowPitch},
                  const platform::Vec3& playerAt = {2.5f, 2.0f, 2.0f},
                  std::function<void(OpponentStateManager&)> configure = {}) {
    LoadScene([=, this](platform::Scene& scene) {
      level = &scene.CreateObject("level").AddComponent<LevelManager>();
      auto& board = scene.CreateObject("board").AddComponent<GridGenerator>();
      board.gridElement = platform::TemplateRef(std::make_shared<BareTileTemplate>());
      board.width = kBoardSize;
      board.height = kBoardSize;

      player = AddCharacter(scene, "player", playerAt);
      level->mainCharacter = player.record;

      opponent = AddCharacter(scene, "opponent", opponentAt);
      brain = &opponent.root->GetSceneObject().AddComponent<OpponentStateManager>();
      brain->character = opponent.record;
      brain->jet = opponent.jet;
      brain->speed = kOpponentSpeed;
      if (configure) configure(*brain);
    });
    // First activations (the board is laid, the jets lift, the brain starts), then long enough for
    // the lifts and their gallon clean-up to be over before a test begins.
    StepFrames(kSettleFrames);
  }

  Character AddCharacter(platform::Scene& scene, const std::string& name,
                         const platform::Vec3& at) {
    Character character;
    platform::SceneObject& root = scene.CreateObject(name);
    root.GetTransform().SetPosition(at);
    platform::SceneObject& recordObject =
        scene.CreateObject(name + " record", &root.GetTransform());
    auto& animator = recordObject.AddComponent<platform::AnimationController>();
    animator.parameters.resize(1);
    animator.parameters[0].name = "speed";
    character.record = &recordObject.AddComponent<CharacterActions>();
    character.record->animator = &animator;
    character.record->SetEnabled(false);
    platform::SceneObject& jetObject =
        scene.CreateObject(name + " jet", &recordObject.GetTransform());
    character.jet = &jetObject.AddComponent<WaterJet>();
    character.jet->gallonTemplate = platform::TemplateRef(std::make_shared<BareGallonTemplate>());
    character.record->jet = character.jet;
    character.root = &root.GetTransform();
    return character;
  }

  void Play() { level->gameState = LevelManager::GameState::Play; }
  void Pause() { level->gameState = LevelManager::GameState::Start; }

  // Runs one frame of play in whose physics step `jet` runs dry (its gallons appear then); the
  // frame tick that follows sees the jet off.
  void DrainJetInNextFrame(WaterJet& jet) {
    jet.rateOfDescent = 1.0e6f;
    Play();
    StepFrames(1);
    jet.rateOfDescent = 0.0f;
    ASSERT_FALSE(jet.ActiveJet());
  }

  GridElement& Tile(int id) { return GridGenerator::Live()->GetGridElement(id); }
  // Puts tile `id` under the opponent's nozzle.
  void StandOver(int id) { opponent.record->currentGridElement = &Tile(id); }
  // Makes every neighbour slot of tile `id` name `neighbour`, so the next draw is known.
  void SetAllNeighbors(int id, int neighbour) { Tile(id).neighbors.fill(neighbour); }

  platform::Vec3 OpponentPosition() const { return opponent.root->Position(); }

  bool LoggedError(std::string_view text) const {
    for (const std::string& line : log_.Errors()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  LevelManager* level = nullptr;
  Character player;
  Character opponent;
  OpponentStateManager* brain = nullptr;
};

}  // namespace game::testing
