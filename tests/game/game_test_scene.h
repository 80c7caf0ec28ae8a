#pragma once

// A match scene for the game's tests: board, match manager, HUD, camera, level controller and a
// cast of characters. The opponents are instances of the shipped opponent template and what the
// game spawns (tiles, walls, effects, gallons, beams, leaderboard rows) comes from the shipped
// templates, each changed only where an option says; the rest is built in code.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_setup.h"
#include "framework/levels/game_levels_controller.h"
#include "game/characters/character_actions.h"
#include "game/characters/character_movement.h"
#include "game/characters/character_names.h"
#include "game/characters/character_settings.h"
#include "game/characters/water_jet.h"
#include "game/match/grid_element.h"
#include "game/match/grid_generator.h"
#include "game/match/level_manager.h"
#include "game/match/map.h"
#include "game/opponents/opponent_state_manager.h"
#include "game/presentation/camera_follow.h"
#include "game/presentation/ui_manager.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/components/character_capsule.h"
#include "platform/physics/components/physics.h"
#include "platform/render/components/animation_controller.h"
#include "platform/render/components/material_asset.h"
#include "platform/render/components/post_process_volume.h"
#include "platform/core/time.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"
#include "platform/services/analytics_client.h"
#include "platform/services/outbox_transport.h"
#include "platform/services/preferences_store.h"
#include "platform/ui/components/label.h"
#include "platform/ui/components/panel.h"
#include "platform/ui/components/rect_transform.h"
#include "platform/assets/asset_library.h"
#include "platform/assets/hierarchy_prototype.h"
#include "platform/assets/loaded_template.h"
#include "support/patched_asset_source.h"
#include "support/scene_fixture.h"
#include "support/scratch_folder.h"

namespace game::test_kit {

// Makes a new asset on every call, so painting one object's material can't change another's.
inline platform::AssetRef<platform::MaterialAsset> MakeMaterial(const platform::Color& color) {
  auto material = std::make_shared<platform::MaterialAsset>();
  material->color = color;
  return platform::AssetRef<platform::MaterialAsset>(material);
}

// A character's looks: swatch and base material in `color`, and materials of its own for grass
// and trees.
inline platform::AssetRef<CharacterSettings> MakeLooks(const platform::Color& color) {
  auto looks = std::make_shared<CharacterSettings>();
  // The swatch and the four materials share one colour, so a test that asks which material a
  // renderer uses must compare the assets, not their colours.
  looks->color = color;
  looks->baseColor = MakeMaterial(color);
  looks->grassOneMaterial = MakeMaterial(color);
  looks->grassTwoMaterial = MakeMaterial(color);
  looks->treeMaterial = MakeMaterial(color);
  return platform::AssetRef<CharacterSettings>(looks);
}

// One character of the cast. The name is used for the root object and as a prefix for its
// children, so give members different names if a test looks objects up by name.
struct CastMember {
  std::string name;
  platform::Vec3 position{0.0f, 2.0f, 0.0f};
  platform::Color color = platform::Color::White();
};

// The scene's options; every test may change them before Build().
struct MatchOptions {
  int boardSize = 4;
  float timeToChangeState = 1.0f;
  bool colliders = true;  // tiles, walls, capsules and gallons get colliders
  bool withHud = true;
  bool withPlayerMovement = false;  // the movement model stays off unless a test needs it
  bool opponentBrains = false;      // opponents' state machines stay off unless a test needs them
  bool opponentBodies = false;      // opponents' rigid bodies (the game's scene has them) stay off unless a test needs them
  bool playerLast = false;          // list the player after the opponents in the cast
  float matchTime = 120.0f;
  float rateOfDescent = 0.0f;  // the tanks never drain unless a test says so
  int shownLevel = 1;
  CastMember player{"Player", {0.0f, 2.0f, 0.0f}, {0.1f, 0.2f, 0.9f, 1.0f}};
  std::vector<CastMember> opponents{{"A", {2.0f, 2.0f, 2 * kRowPitch}, {0.9f, 0.1f, 0.1f, 1.0f}}};
  std::vector<std::string> names{"Mia", "Leo"};
};

// Handles to one built character. The scene owns everything they point to, so they go stale when
// the object is destroyed or another Build replaces the scene. Copying the struct is cheap and
// copies no components.
struct Character {
  platform::Transform* root = nullptr;
  CharacterActions* record = nullptr;
  WaterJet* jet = nullptr;
  platform::AnimationController* animator = nullptr;
  platform::SceneObject* mesh = nullptr;
  OpponentStateManager* brain = nullptr;  // opponents only
  CharacterMovement* movement = nullptr;  // the player only
};

// The fixture: builds the scene from `options` and steps it at 0.02 s frames and physics steps.
class MatchScene : public testing_support::SceneFixture {
 protected:
  static constexpr float kStep = 0.02f;

  void SetUp() override {
    SceneFixture::SetUp();
    SetSteps(kStep, kStep);
    folder_ = testing_support::MakeScratchFolder("hexgrove_game_");
    preferences_ = std::make_unique<platform::PreferencesStore>(folder_.string());
    analytics_ = std::make_unique<platform::AnalyticsClient>(
        std::make_unique<platform::OutboxTransport>(folder_.string()));
    framework::GameLevelsController::SetServices(preferences_.get(), analytics_.get());
    platform::Input::SetBackend(&input_);
  }

  // The scene outlives this fixture's services and input: it must not reach them as it ends.
  void TearDown() override {
    platform::Input::SetBackend(nullptr);
    framework::GameLevelsController::SetServices(nullptr, nullptr);
    std::filesystem::remove_all(folder_);
  }

  // Builds the scene; nothing has been activated yet when it returns.
  void Build() {
    // Must come before LoadScene, so the level number is stored by the time the controller reads
    // it. It is written on each Build, which lets a test rebuild in a loop with another level.
    preferences_->SetInt(framework::GameLevelsController::kShownLevelKey, options.shownLevel);
    LoadScene([this](platform::Scene& scene) { BuildInto(scene); });
  }

  // Builds the scene and runs the first frame (first activations: board, HUD, jets).
  void Start() {
    // Call Build and StepFrames separately if something must be changed between construction and
    // the first activation.
    Build();
    StepFrames(1);
  }

  // The first press of the primary pointer, seen in the next frame.
  void Press() {
    // The tap just waits in the scripted input; the frame below is what makes the game see it.
    input_.Tap(platform::Vec2(10.0f, 10.0f));
    StepFrames(1);
  }

  // Sets the phase directly, without a press and so without the game's own handling of one.
  void Play() { level->gameState = LevelManager::GameState::Play; }

  // Empties a character's tank in one physics step of play, outside the frame loop; the phase
  // and the drain rate are restored afterwards.
  void RunDry(Character& character) {
    // Saved because both values are overwritten below; a test that runs with its own drain rate or
    // outside play continues unchanged.
    const float rate = character.jet->rateOfDescent;
    const LevelManager::GameState phase = level->gameState;
    // Even one 0.02 s step then drains 20000 tanks' worth, so a full tank of 1 falls below zero
    // for sure. Exactly zero would not be enough, since the jet still counts as active there.
    character.jet->rateOfDescent = 1.0e6f;
    Play();
    // Marks the hand-made call as part of a physics step. The flag is lowered right after it, so
    // code that runs later in a frame isn't taken for physics code.
    platform::Time::Mutable().inPhysicsStep = true;
    character.jet->OnPhysicsStep();
    platform::Time::Mutable().inPhysicsStep = false;
    level->gameState = phase;
    character.jet->rateOfDescent = rate;
    // A failed ASSERT in a helper ends just the helper: the test is marked as failed, but the
    // caller carries on after RunDry.
    ASSERT_FALSE(character.jet->ActiveJet());
  }

  // Places a character's root and tells the collision world at once.
  void Place(Character& character, const platform::Vec3& position) {
    character.root->SetPosition(position);
    platform::Physics::SyncTransforms();
  }

  // Roots named `name` (spawned effects and gallons have no parent).
  // Showing roots of that name: an effect that is over is switched off and kept for reuse.
  int CountRoots(const std::string& name) {
    int count = 0;
    for (platform::SceneObject* root : ActiveScene().Roots()) count += root->Name() == name && root->ActiveSelf();
    return count;
  }

  // A shipped template, with the options' changes.
  platform::TemplateRef Shipped(const std::string& path) {
    if (!library_) LoadTemplates();
    return platform::TemplateRef(library_->LoadTemplate(path));
  }

  // Needs the live board, so call it after the first frame has activated the board.
  GridElement& Tile(int id) { return GridGenerator::Live()->GetGridElement(id); }
  // Needs options.withHud and a valid row index, neither of which is checked here.
  std::string RowText(size_t row) { return ui->Rows()[row]->text->text; }

  MatchOptions options;
  // These point into the scene of the latest Build, which owns the objects. The HUD's pointers,
  // from `ui` through the panels, volume, timer and hint, are set just when options.withHud is on.
  LevelManager* level = nullptr;
  GridGenerator* board = nullptr;
  Map* map = nullptr;
  platform::SceneObject* mapImage = nullptr;
  UIManager* ui = nullptr;
  CameraFollow* camera = nullptr;
  platform::Panel* startPanel = nullptr;
  platform::Panel* winPanel = nullptr;
  platform::Panel* losePanel = nullptr;
  platform::Panel* tryAgainPanel = nullptr;
  platform::PostProcessVolume* volume = nullptr;
  platform::Label* timer = nullptr;
  platform::SceneObject* hint = nullptr;
  Character player;
  std::vector<Character> opponents;
  // Registered by address as the input back end, so it has to stay in place for as long as the
  // registration lasts.
  platform::ScriptedInput input_;

 private:
  void BuildInto(platform::Scene& scene) {
    opponents.clear();
    level = &scene.CreateObject("level").AddComponent<LevelManager>();
    level->time = options.matchTime;
    auto names = std::make_shared<CharacterNames>();
    names->names = options.names;
    level->characterNames = platform::AssetRef<CharacterNames>(names);

    auto& levels = scene.CreateObject("levels").AddComponent<framework::GameLevelsController>();
    levels.loadOnCreation = false;

    board = &scene.CreateObject("board").AddComponent<GridGenerator>();
    LoadTemplates();
    board->gridElement = Shipped("templates/tile.json");
    board->width = options.boardSize;
    board->height = options.boardSize;
    board->parent = &scene.CreateObject("tiles").GetTransform();
    if (options.colliders) board->boundary = Shipped("templates/wall.json");
    board->boundaryParent = &scene.CreateObject("walls").GetTransform();

    platform::SceneObject& mapObject = scene.CreateObject("map");
    map = &mapObject.AddComponent<Map>();
    mapImage = &scene.CreateObject("map image", &mapObject.GetTransform());
    map->mapImage = mapImage;

    platform::SceneObject& cameraObject = scene.CreateObject("camera");
    cameraObject.GetTransform().SetPosition(platform::Vec3(0.0f, 10.0f, -6.0f));
    camera = &cameraObject.AddComponent<CameraFollow>();
    camera->smoothTime = platform::Vec3(0.1f);

    if (options.withHud) BuildHud(scene);

    player = AddPlayer(scene, options.player);
    level->mainCharacter = player.record;
    if (!options.playerLast) level->characters.push_back(player.record);
    for (Character& opponent : AddOpponents(scene)) {
      opponents.push_back(opponent);
      level->characters.push_back(opponent.record);
    }
    if (options.playerLast) level->characters.push_back(player.record);
  }

  void BuildHud(platform::Scene& scene) {
    platform::SceneObject& hud = scene.CreateObject("hud");
    ui = &hud.AddComponent<UIManager>();
    ui->leaderboardParent =
        &scene.CreateObject("rows", &hud.GetTransform()).AddComponent<platform::RectTransform>();
    ui->leaderboardElement = Shipped("templates/leaderboard_row.json");
    timer = &scene.CreateObject("timer", &hud.GetTransform()).AddComponent<platform::Label>();
    ui->timer = timer;
    startPanel = &AddPanel(scene, hud, "start", true);
    winPanel = &AddPanel(scene, hud, "win", false);
    losePanel = &AddPanel(scene, hud, "lose", false);
    tryAgainPanel = &AddPanel(scene, hud, "try again", false);
    ui->startPanel = startPanel;
    ui->winPanel = winPanel;
    ui->losePanel = losePanel;
    ui->tryAgainPanel = tryAgainPanel;
    volume = &scene.CreateObject("volume").AddComponent<platform::PostProcessVolume>();
    ui->volume = volume;
    hint = &scene.CreateObject("hint", &hud.GetTransform());
    hint->SetActive(false);
    ui->gallonFill = hint;
  }

  static platform::Panel& AddPanel(platform::Scene& scene, platform::SceneObject& hud,
                                   const char* name, bool active) {
    platform::SceneObject& object = scene.CreateObject(name, &hud.GetTransform());
    // Set before the Panel is added, so a hidden panel's component never joins an active object.
    object.SetActive(active);
    return object.AddComponent<platform::Panel>();
  }

  // The cast's opponents as instances of the shipped opponent template: named and placed as the
  // cast says, draining at the options' rate, with the state machine, body and collider only
  // where the options ask for them.
  nlohmann::json OpponentScene() const {
    using nlohmann::json;
    json objects = json::array();
    for (const CastMember& member : options.opponents) {
      const json overrides = json::array({
          {{"component", "OpponentStateManager"}, {"enabled", options.opponentBrains}, {"fields", {{"speed", 3.0}}}},
          {{"component", "RigidBody"}, {"enabled", options.opponentBodies}},
          // Centred on the root, where the tests place a grounded character at half its height.
          {{"component", "SphereCollider"}, {"enabled", options.colliders}, {"fields", {{"center", {0.0, 0.0, 0.0}}}}},
          {{"object", "Record"}, {"component", "CharacterActions"}, {"fields", {{"name", member.name}}}},
          {{"object", "Record/Model/Jet"}, {"component", "WaterJet"}, {"fields", {{"rateOfDescent", options.rateOfDescent}}}},
      });
      const platform::Vec3& at = member.position;
      objects.push_back({{"template", "templates/opponent.json"}, {"name", member.name},
                         {"position", {at.x, at.y, at.z}}, {"overrides", overrides}});
    }
    return {{"objects", objects}};
  }

  // The opponents, found through the references the template wires between their parts.
  std::vector<Character> AddOpponents(platform::Scene& scene) {
    std::vector<platform::SceneObject*> built;
    library_->ParseScene(kCastScene).Instantiate(scene, nullptr, built);
    std::vector<Character> made;
    for (platform::SceneObject* object : built) {
      OpponentStateManager* brain = object->GetComponent<OpponentStateManager>();
      if (!brain) continue;
      CharacterActions& record = *brain->character.Get();
      record.characterSettings = MakeLooks(options.opponents[made.size()].color);
      made.push_back({&object->GetTransform(), &record, brain->jet.Get(), record.animator.Get(),
                      record.characterMesh.Get(), brain, nullptr});
    }
    return made;
  }

  // The player, built here: the shipped scene writes it out instead of instancing a template.
  Character AddPlayer(platform::Scene& scene, const CastMember& member) {
    Character character;
    platform::SceneObject& root = scene.CreateObject(member.name);
    root.GetTransform().SetPosition(member.position);
    root.SetTag("Player");
    if (options.colliders) root.AddComponent<platform::CharacterCapsule>();
    character.movement = &root.AddComponent<CharacterMovement>();
    if (!options.withPlayerMovement) character.movement->SetEnabled(false);

    platform::SceneObject& recordObject = scene.CreateObject(member.name + " record", &root.GetTransform());
    auto& animator = recordObject.AddComponent<platform::AnimationController>();
    animator.parameters.resize(3);
    animator.parameters[0].name = CharacterActions::kSpeedParameter;
    animator.parameters[1].name = CharacterActions::kJetParameter;
    animator.parameters[1].type = platform::AnimationController::ParameterType::Bool;
    animator.parameters[2].name = CharacterActions::kFallParameter;
    animator.parameters[2].type = platform::AnimationController::ParameterType::Trigger;
    character.animator = &animator;

    auto& record = recordObject.AddComponent<CharacterActions>();
    record.name = member.name;
    record.characterSettings = MakeLooks(member.color);
    record.animator = &animator;
    record.gridLayer = {"Tiles"};
    record.deadVFX = Shipped("templates/effects/death.json");
    character.mesh = &scene.CreateObject(member.name + " model", &recordObject.GetTransform());
    record.characterMesh = character.mesh;

    platform::SceneObject& jetObject = scene.CreateObject(member.name + " jet", &recordObject.GetTransform());
    auto& jet = jetObject.AddComponent<WaterJet>();
    jet.rateOfDescent = options.rateOfDescent;
    jet.waterTank = &scene.CreateObject(member.name + " tank", &jetObject.GetTransform()).GetTransform();
    platform::SceneObject& nozzle = scene.CreateObject(member.name + " nozzle", &jetObject.GetTransform());
    // Inside the flying character's own collider (which a ray from there ignores), above a
    // grounded rival's.
    nozzle.GetTransform().SetLocalPosition(platform::Vec3(0.0f, -0.6f, 0.0f));
    jet.FirePoint = &nozzle;
    jet.waterJetTemplate = Shipped("templates/beam.json");
    jet.gallonTemplate = Shipped("templates/gallon.json");
    record.jet = &jet;
    character.movement->waterJet = &jet;

    character.root = &root.GetTransform();
    character.record = &record;
    character.jet = &jet;
    return character;
  }

  // The shipped asset folder with the options' changes: the tile's growing time, and no tile
  // collider when the scene has no colliders.
  nlohmann::json TemplateEdits() const {
    using nlohmann::json;
    json tile = json::array({
        {{"op", "test"}, {"path", "/components/4/type"}, {"value", "GridElement"}},
        {{"op", "replace"}, {"path", "/components/4/fields/timeToChangeState"}, {"value", options.timeToChangeState}},
    });
    if (!options.colliders) {
      tile.push_back({{"op", "test"}, {"path", "/components/3/type"}, {"value", "HexPrismCollider"}});
      tile.push_back({{"op", "remove"}, {"path", "/components/3"}});
    }
    // The pickup reach the characters' tests measure their distances against (the collider's
    // defaults: radius 0.5 about the gallon's origin), smaller than the shipped one.
    const json gallon = json::array({
        {{"op", "test"}, {"path", "/children/1/components/0/type"}, {"value", "SphereCollider"}},
        {{"op", "replace"}, {"path", "/children/1/components/0/fields"}, {"value", {{"isTrigger", true}}}},
    });
    return {{"patch", {{"templates/tile.json", tile}, {"templates/gallon.json", gallon}}},
            {"text", {{kCastScene, OpponentScene().dump()}}}};
  }

  void LoadTemplates() {
    source_ = std::make_unique<testing_support::PatchedAssetSource>(app::GameSetup::DefaultAssetFolder(),
                                                                      TemplateEdits());
    library_ = std::make_unique<platform::AssetLibrary>(*source_, app::GameSetup::Types());
  }

  static constexpr const char* kCastScene = "scenes/test_opponents.json";
  std::unique_ptr<testing_support::PatchedAssetSource> source_;
  std::unique_ptr<platform::AssetLibrary> library_;
  std::filesystem::path folder_;
  std::unique_ptr<platform::PreferencesStore> preferences_;
  std::unique_ptr<platform::AnalyticsClient> analytics_;
};

}  // namespace game::test_kit
