// The game's own match scene, loaded from the asset folder: it keeps the scene contract, a whole
// match played by the autopilot ends in exactly one verdict with consistent land, and scenes that
// break the contract are refused before anything runs.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "app/sim/headless_game.h"
#include "game/characters/character_actions.h"
#include "game/match/grid_element.h"
#include "game/match/grid_generator.h"
#include "game/match/level_manager.h"
#include "game/presentation/ui_manager.h"
#include "game/scene_contract.h"
#include "platform/assets/folder_asset_source.h"
#include "platform/core/log.h"

namespace game {
namespace {

using nlohmann::json;

// The asset folder with the match scene edited by `edit`.
class EditedSceneSource : public platform::AssetSource {
 public:
  explicit EditedSceneSource(std::function<void(json&)> edit)
      : folder_(app::GameSetup::DefaultAssetFolder()), edit_(std::move(edit)) {}

  // Only the match scene is changed, and only in memory: the text is parsed, edited and written
  // back into `contents`, so the file in the asset folder stays as it is. Each read parses the
  // text afresh, so one test's edit can't carry over to another.
  bool Read(const std::string& path, std::string& contents, std::string& error) override {
    if (!folder_.Read(path, contents, error)) return false;
    if (path == "scenes/match.json") {
      json scene = json::parse(contents);
      edit_(scene);
      contents = scene.dump();
    }
    return true;
  }

 private:
  platform::FolderAssetSource folder_;
  std::function<void(json&)> edit_;
};

// The object at `path` ("Player/Record/Model") of a scene document.
json& ObjectAt(json& scene, const std::string& path) {
  json* level = &scene["objects"];
  json* found = nullptr;
  std::istringstream parts(path);
  for (std::string name; std::getline(parts, name, '/');) {
    if (!level) throw std::runtime_error("no object " + path);
    found = nullptr;
    for (json& object : *level) {
      if (object["name"] == name) found = &object;
    }
    if (!found) throw std::runtime_error("no object " + path);
    level = found->contains("children") ? &(*found)["children"] : nullptr;
  }
  return *found;
}

// Hands out a reference into the scene document, so whatever a test assigns through it becomes
// part of the scene that is loaded.
json& ComponentAt(json& scene, const std::string& path, const std::string& type) {
  for (json& component : ObjectAt(scene, path)["components"]) {
    if (component["type"] == type) return component["fields"];
  }
  throw std::runtime_error("no " + type + " on " + path);
}

// The fields that the instance `instance` of the scene overrides on the `type` component of its
// template's object `object` ("" for the root); an override with no fields is added when there is none.
json& OverrideOf(json& scene, const std::string& instance, const std::string& object, const std::string& type) {
  json& overrides = ObjectAt(scene, instance)["overrides"];
  for (json& entry : overrides) {
    if (entry.value("object", "") == object && entry["component"] == type) return entry["fields"];
  }
  json added = {{"component", type}, {"fields", json::object()}};
  if (!object.empty()) added["object"] = object;
  overrides.push_back(added);
  return overrides.back()["fields"];
}

// One animation parameter of an opponent: its model's parameter list is overridden with the
// template's own, so that the test can change one entry for that opponent alone.
json& OpponentParameter(json& scene, const std::string& opponent, const std::string& name) {
  json& fields = OverrideOf(scene, opponent, "Record/Model", "AnimationController");
  if (!fields.contains("parameters")) {
    std::ifstream file(app::GameSetup::DefaultAssetFolder() + "/templates/opponent.json");
    json opponents = {{"objects", json::array({json::parse(file)})}};
    fields["parameters"] = ComponentAt(opponents, "Opponent/Record/Model", "AnimationController")["parameters"];
  }
  for (json& parameter : fields["parameters"]) {
    if (parameter["name"] == name) return parameter;
  }
  throw std::runtime_error("no parameter " + name);
}

// `model` is the path of the object with the AnimationController. The search uses the current
// name, so after a test has renamed a parameter the old name no longer finds it.
json& Parameter(json& scene, const std::string& model, const std::string& name) {
  for (json& parameter : ComponentAt(scene, model, "AnimationController")["parameters"]) {
    if (parameter["name"] == name) return parameter;
  }
  throw std::runtime_error("no parameter " + name);
}

// Leaves `source` at its default; the refusal tests put an EditedSceneSource there before they
// construct the game.
app::HeadlessGame::Setup RealGame(uint64_t seed) {
  app::HeadlessGame::Setup setup;
  setup.assetFolder = app::GameSetup::DefaultAssetFolder();
  setup.seed = seed;
  return setup;
}

TEST(MatchScene, KeepsTheSceneContract) {
  // Declared before the game, so that errors logged while the scene loads are captured as well.
  platform::LogCapture log;
  app::HeadlessGame game(RealGame(1));
  EXPECT_TRUE(SceneContract::FindViolations(*game.Scenes().ActiveScene()).empty());
  game.RunFrames(2);
  // The message is evaluated only when the check fails, so front() isn't called on an empty list.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
  ASSERT_NE(GridGenerator::Live(), nullptr);
  EXPECT_EQ(GridGenerator::Live()->NumberOfHexagons(), 144);
  EXPECT_EQ(LevelManager::Live()->characters.size(), 6u);
}

// Per character, the tiles whose land unit it holds (the last Simple owner of each tile).
std::vector<int> CountedTiles(const LevelManager& level) {
  std::vector<int> counted(level.characters.size(), 0);
  const GridGenerator& board = *GridGenerator::Live();
  for (int id = 0; id < board.NumberOfHexagons(); ++id) {
    const auto& owner = board.GetGridElement(id).layers.Owner(static_cast<size_t>(GridElement::State::Simple));
    for (size_t c = 0; c < level.characters.size(); ++c) {
      if (owner.Get() && owner.Get() == level.characters[c].Get()) ++counted[c];
    }
  }
  return counted;
}

TEST(MatchScene, AWholeMatchEndsInExactlyOneVerdictWithLandThatAddsUp) {
  for (uint64_t seed : {2u, 9u}) {
    platform::LogCapture log;
    app::HeadlessGame game(RealGame(seed));
    const app::MatchResult result = game.PlayMatch(1);
    // Stops the test here, since everything below compares against a final verdict.
    ASSERT_NE(result.verdict, app::MatchResult::Verdict::Unfinished) << "seed " << seed;

    const UIManager& ui = *UIManager::InstanceRef().Live();
    const bool win = ui.winPanel->GetSceneObject().ActiveSelf();
    const bool lose = ui.losePanel->GetSceneObject().ActiveSelf();
    const bool tryAgain = ui.tryAgainPanel->GetSceneObject().ActiveSelf();
    // The bools add up as 0 or 1: one visible panel gives 1, none gives 0, and win together with
    // lose would give 2.
    EXPECT_EQ(win + lose + tryAgain, 1) << "seed " << seed;
    const LevelManager& level = *LevelManager::Live();
    EXPECT_EQ(win, level.gameState == LevelManager::GameState::Win);
    EXPECT_EQ(win, result.verdict == app::MatchResult::Verdict::Win);
    EXPECT_EQ(lose, result.verdict == app::MatchResult::Verdict::Lose);
    EXPECT_EQ(tryAgain, result.verdict == app::MatchResult::Verdict::TryAgain);

    // A living character's count is exactly the land it holds; a dead one keeps what it had
    // when it died, some of which rivals may have taken since.
    const std::vector<int> counted = CountedTiles(level);
    // A tile has a single Simple owner, so it adds to one character's count unless the list held
    // that character twice. The sum therefore has to stay within the board's 144 tiles.
    int owned = 0;
    for (size_t c = 0; c < level.characters.size(); ++c) {
      const CharacterActions& character = *level.characters[c].Get();
      owned += counted[c];
      if (character.dead) {
        // For example, a character that died with 20 tiles and has since lost 5 to rivals still
        // reports 20, while 15 are counted.
        EXPECT_GE(character.conqueredLand, counted[c]) << character.name;
      } else {
        EXPECT_EQ(character.conqueredLand, counted[c]) << character.name;
      }
    }
    EXPECT_GT(owned, 0);
    EXPECT_LE(owned, 144);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
  }
}

// The edit is applied as the scene is read. `message` is searched for anywhere in the error text,
// so a case may leave out the object's name, as the one for "WalkingSpeed" does.
struct ContractCase {
  const char* name;
  std::function<void(json&)> edit;
  const char* message;  // part of the refusal
};

TEST(MatchScene, AScenThatBreaksTheContractIsRefusedBeforeAnythingRuns) {
  const std::vector<ContractCase> cases = {
      {"player untagged", [](json& s) { ObjectAt(s, "Player")["tag"] = "Untagged"; },
       "the player's root 'Player' is not tagged \"Player\""},
      {"opponent tag in the wrong case", [](json& s) { ObjectAt(s, "Opponent 2")["tag"] = "opponent"; },
       "'Opponent 2' is tagged \"opponent\"; the game matches \"Opponent\""},
      {"fall trigger renamed", [](json& s) { Parameter(s, "Player/Record/Model", "fall")["name"] = "falling"; },
       "the animation controller on 'Player/Record/Model' has no trigger parameter \"fall\""},
      {"jet of the wrong kind", [](json& s) { OpponentParameter(s, "Opponent 4", "jet")["type"] = "Float"; },
       "the animation controller on 'Opponent 4/Record/Model' has no bool parameter \"jet\""},
      {"walking speed missing",
       [](json& s) {
         auto& parameters = ComponentAt(s, "Player/Record/Model", "AnimationController")["parameters"];
         parameters.erase(parameters.size() - 1);
       },
       "has no float parameter \"WalkingSpeed\""},
      {"unknown tile layer",
       [](json& s) { OverrideOf(s, "Opponent 1", "Record", "CharacterActions")["gridLayer"] = {"Tile"}; },
       "'Opponent 1/Record' looks for tiles on the unknown layer \"Tile\""},
      {"opponent collider is a trigger",
       [](json& s) { OverrideOf(s, "Opponent 3", "", "SphereCollider")["isTrigger"] = true; },
       "the opponent root 'Opponent 3' has no solid collider"},
  };
  for (const ContractCase& test : cases) {
    platform::LogCapture log;
    app::HeadlessGame::Setup setup = RealGame(1);
    setup.source = std::make_shared<EditedSceneSource>(test.edit);
    try {
      app::HeadlessGame game(setup);
      ADD_FAILURE() << test.name << ": the scene was accepted";
    } catch (const SceneContractError& error) {
      const std::string message = error.what();
      EXPECT_EQ(message.rfind("scene 'scenes/match.json' breaks the scene contract: ", 0), 0u) << message;
      EXPECT_NE(message.find(test.message), std::string::npos) << test.name << ": " << message;
    }
    // Refused inside the load: no creation step ran, so no level was started.
    for (const std::string& info : log.Infos()) EXPECT_EQ(info.find("Start Level"), std::string::npos) << info;
  }
}

TEST(MatchScene, EveryBrokenRuleIsNamedAtOnce) {
  app::HeadlessGame::Setup setup = RealGame(1);
  setup.source = std::make_shared<EditedSceneSource>([](json& s) {
    ObjectAt(s, "Player")["tag"] = "Untagged";
    OpponentParameter(s, "Opponent 5", "speed")["name"] = "pace";
  });
  try {
    app::HeadlessGame game(setup);
    FAIL() << "the scene was accepted";
  } catch (const SceneContractError& error) {
    ASSERT_EQ(error.Violations().size(), 3u) << error.what();
    EXPECT_NE(error.Violations()[0].find("'Player' is not tagged"), std::string::npos);
    EXPECT_NE(error.Violations()[1].find("\"speed\""), std::string::npos);
    EXPECT_EQ(error.Violations()[2], "no object is tagged \"Player\"");
  }
}

}  // namespace
}  // namespace game
