/*
 * Checks the type registry that scene files depend on, first by itself and then through a whole
 * scene. Two tests ask the registry for the types it lists and for the operations that scene
 * bindings name. The last one puts assets, a tile template and a scene into an in-memory source as
 * JSON, loads the scene and follows values from the text into live components. The tests share one
 * registry, so a type registered by one of them would be seen by the others.
 */
#include "game/game_types.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/input/input_types.h"
#include "framework/levels/levels_types.h"
#include "framework/tween/tween_types.h"
#include "platform/assets/memory_asset_source.h"
#include "platform/assets/scene_list.h"
#include "platform/assets/type_registry.h"
#include "platform/platform_types.h"
#include "tests/game/game_test_scene.h"

namespace game {
namespace {

// The lambda runs on the first call and its result is kept until the program ends, so later calls
// return the same registry without registering anything again.
platform::TypeRegistry& Registry() {
  static platform::TypeRegistry registry = [] {
    platform::TypeRegistry made;
    platform::RegisterPlatformTypes(made);
    framework::RegisterTweenTypes(made);
    framework::RegisterInputTypes(made);
    framework::RegisterLevelsTypes(made);
    RegisterGameTypes(made);
    return made;
  }();
  return registry;
}

// Every registered name creates its own type, which reports that name back (the name scene files
// use and the one the dumper writes must agree).
TEST(GameTypes, EveryComponentAndAssetIsCreatedByTheNameItReports) {
  const std::vector<std::string> components = Registry().ComponentTypeNames();
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(components.empty());
  for (const std::string& name : components) {
    auto component = Registry().CreateComponent(name);
    ASSERT_NE(component, nullptr) << name;
    EXPECT_EQ(component->TypeName(), name);
    // TypeName asks the object and NameOf asks the registry, so both answers are compared with the
    // name that created it.
    EXPECT_EQ(Registry().NameOf(*component), name);
  }
  const std::vector<std::string> assets = Registry().AssetTypeNames();
  ASSERT_FALSE(assets.empty());
  for (const std::string& name : assets) {
    auto asset = Registry().CreateAsset(name);
    ASSERT_NE(asset, nullptr) << name;
    EXPECT_EQ(asset->TypeName(), name);
    EXPECT_EQ(Registry().NameOf(*asset), name);
  }
}

TEST(GameTypes, OperationsForSceneBindingsAreRegistered) {
  const char* operations[] = {"Reload.ReloadScene",        "UIManager.WinGame",
                              "UIManager.LoseGame",        "UIManager.TryAgain",
                              "UIManager.SetGallonFill",   "Map.ActivateMap",
                              "WaterJet.ActivateJet",      "CharacterActions.ClearGallons",
                              "CharacterActions.Die"};
  for (const char* operation : operations) EXPECT_NE(Registry().FindMethod(operation), nullptr) << operation;
  // This operation takes a value from the binding, so its registered argument kind matters as well
  // as its name.
  EXPECT_EQ(Registry().FindMethod("UIManager.SetGallonFill")->argument, platform::ArgKind::Bool);
}

// A small match written as files: a 3 x 3 board, the player and one opponent.
class MatchFileTest : public testing_support::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    // With a single name in the pool, the rival's name is known in advance whichever entry is
    // drawn.
    source_->Add("data/names.json", R"({"type": "CharacterNames", "fields": {"names": ["Mia"]}})");
    source_->Add("data/blue.json", R"({"type": "Material", "fields": {"color": [0, 0, 1, 1]}})");
    source_->Add("data/player.json", R"({"type": "CharacterSettings", "fields": {
        "color": [0, 0, 1, 1], "baseColor": {"asset": "data/blue.json"}}})");
    // The refs to "Tile" name the template's own root, so each copy on the board has to resolve
    // them within itself.
    source_->Add("templates/tile.json", R"({
      "name": "Tile", "layer": "Tiles",
      "components": [
        {"type": "MeshFilter", "fields": {"boundsSize": [2, 0.2, 2.3]}},
        {"type": "MeshRenderer", "fields": {"materials": [{"asset": "data/blue.json"}]}},
        {"type": "GridElement", "fields": {
          "currentState": "Empty", "timeToChangeState": 0.5,
          "layers": [{"state": "Empty"}, {"state": "Simple"}, {"state": "Fortified"},
                     {"state": "MegaFortified"}],
          "mesh": {"ref": "Tile"}, "meshRenderer": {"ref": "Tile"}}}
      ]})");
    // Level stands first but refers to records further down, so its references can be resolved
    // only once the later objects exist. The rival starts with a name of its own to show that the
    // pool replaces it, while the player's "Ada" has to survive.
    source_->Add("scenes/match.json", R"({"objects": [
      {"name": "Level", "components": [{"type": "LevelManager", "fields": {
        "mainCharacter": {"ref": "Player/Record"},
        "characters": [{"ref": "Player/Record"}, {"ref": "Rival/Record"}],
        "time": 90, "characterNames": {"asset": "data/names.json"}}}]},
      {"name": "Board", "components": [{"type": "GridGenerator", "fields": {
        "gridElement": {"template": "templates/tile.json"}, "width": 3, "height": 3,
        "parent": {"ref": "Board"}}}]},
      {"name": "Player", "components": [{"type": "CharacterMovement", "enabled": false}],
       "children": [{"name": "Record", "components": [{"type": "CharacterActions", "fields": {
         "name": "Ada", "characterSettings": {"asset": "data/player.json"},
         "gridLayer": ["Tiles"], "jet": {"ref": "Player/Record"}}},
         {"type": "WaterJet", "fields": {"rateOfDescent": 0.1}}]}]},
      {"name": "Rival", "children": [{"name": "Record", "components": [
        {"type": "CharacterActions", "fields": {"name": "editor name", "jet": {"ref": "Rival/Record"}}},
        {"type": "WaterJet", "fields": {"rateOfDescent": 0.1}}]}]}
    ]})");
    // The scene becomes entry 0, the index the test loads.
    list_.Add(scenes_, "scenes/match.json");
  }

  // Declared before list_, because members are initialised in declaration order and list_ is built
  // from this pointer.
  std::shared_ptr<platform::MemoryAssetSource> source_ = std::make_shared<platform::MemoryAssetSource>();
  platform::SceneList list_{source_, Registry()};
};

TEST_F(MatchFileTest, LoadsTheMatchFromItsFilesAndBuildsTheBoard) {
  scenes_.LoadNow(0);
  StepFrames(1);
  // The message is evaluated only when the check fails, so an empty error list is not indexed.
  EXPECT_TRUE(log_.Errors().empty()) << log_.Errors()[0];
  LevelManager* level = LevelManager::Live();
  ASSERT_NE(level, nullptr);
  EXPECT_FLOAT_EQ(level->time, 90.0f);
  ASSERT_EQ(level->characters.size(), 2u);
  CharacterActions* player = level->mainCharacter.Get();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->name, "Ada");
  EXPECT_TRUE(player->IsPlayer());
  EXPECT_EQ(player->GridLayerMask(), platform::Layers::GetMask({"Tiles"}));
  EXPECT_EQ(player->characterSettings->color, (platform::Color{0, 0, 1, 1}));
  EXPECT_EQ(level->characters[1]->name, "Mia") << "opponents are named from the pool";

  GridGenerator* board = GridGenerator::Live();
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(board->Built());
  // Three columns of the template's 2 unit wide tiles give 6.
  EXPECT_FLOAT_EQ(board->MaxWidth(), 6.0f);
  // Id 8 is the last tile, column 2 of row 2: 2 + 2 * 3.
  GridElement& tile = board->GetGridElement(8);
  EXPECT_FLOAT_EQ(tile.timeToChangeState, 0.5f);
  ASSERT_EQ(tile.layers.size(), 4u);
  EXPECT_EQ(tile.layers.State(3), GridElement::State::MegaFortified);
  // Compares with this tile's own MeshFilter: a reference that still pointed at the template or at
  // another copy would fail here.
  EXPECT_EQ(tile.mesh.Get(), tile.GetSceneObject().GetComponent<platform::MeshFilter>());
  EXPECT_EQ(tile.GetSceneObject().Layer(), platform::Layers::NameToLayer("Tiles"));
  EXPECT_TRUE(level->characters[1]->jet->ActiveJet()) << "every jet takes off at start";
}

}  // namespace
}  // namespace game
