// A level's difficulty values, read from the level's own objects, reach the match before it
// starts; values left out keep the scene's; a value that cannot work refuses the match.
#include "game/match/level_difficulty.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

#include "app/game_setup.h"
#include "app/sim/headless_game.h"
#include "game/characters/character_actions.h"
#include "game/characters/water_jet.h"
#include "game/match/level_manager.h"
#include "game/opponents/opponent_state_manager.h"
#include "platform/assets/folder_asset_source.h"
#include "platform/core/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace game {
namespace {

using nlohmann::json;

// The asset folder with the first level's difficulty replaced by `fields` (or as it is).
class LevelSource : public platform::AssetSource {
 public:
  // An empty function is allowed and leaves the level as it is on disk.
  explicit LevelSource(std::function<void(json&)> edit)
      : folder_(app::GameSetup::DefaultAssetFolder()), edit_(std::move(edit)) {}
  // Every read goes to the real folder first, and a failure there is passed on with its error
  // text. Only the one level file is parsed, edited and written back as text, so the loader sees
  // an ordinary file.
  bool Read(const std::string& path, std::string& contents, std::string& error) override {
    if (!folder_.Read(path, contents, error)) return false;
    if (path == "templates/levels/level_1.json" && edit_) {
      json level = json::parse(contents);
      edit_(level);
      contents = level.dump();
    }
    return true;
  }

 private:
  platform::FolderAssetSource folder_;
  std::function<void(json&)> edit_;
};

json ReadJson(const std::string& path) {
  std::string contents, error;
  platform::FolderAssetSource folder(app::GameSetup::DefaultAssetFolder());
  EXPECT_TRUE(folder.Read(path, contents, error)) << error;
  return json::parse(contents);
}

// Returns a pointer into the given document, or null if the level has no such component. It stays
// usable only while the components array is not resized. Indexing a mutable json adds a missing
// key, so a component without fields gets an empty entry to write to.
json* DifficultyOf(json& level) {
  for (json& component : level["components"]) {
    if (component["type"] == "LevelDifficulty") return &component["fields"];
  }
  return nullptr;
}

// Replaces the whole set of fields instead of merging, so a value missing from the argument is
// really absent from the level.
void SetDifficulty(json& level, const json& fields) {
  if (json* existing = DifficultyOf(level)) {
    *existing = fields;
  } else {
    level["components"].push_back({{"type", "LevelDifficulty"}, {"fields", fields}});
  }
}

// Builds the game on the edited source and runs two frames before handing it over. The caller must
// hold the result while reading LevelManager::Live(). An exception raised by a refused match
// passes straight through, which the refusal test relies on.
std::unique_ptr<app::HeadlessGame> FirstLevel(std::function<void(json&)> edit) {
  app::HeadlessGame::Setup setup;
  setup.assetFolder = app::GameSetup::DefaultAssetFolder();
  setup.overrides.level = 0;
  setup.source = std::make_shared<LevelSource>(std::move(edit));
  auto game = std::make_unique<app::HeadlessGame>(setup);
  game->RunFrames(2);
  return game;
}

// Plain copies that outlive the game they were read from. The three vectors run in parallel: one
// index means the same opponent in each.
struct Cast {
  float playerDrain = 0.0f;
  std::vector<float> opponentDrains, speeds, attackDistances;
  int attackers = 0;
};

// Needs a running game. The player is recognised by address and kept out of the opponent lists,
// which follow the order of the level's characters.
Cast ReadCast() {
  Cast cast;
  const LevelManager& level = *LevelManager::Live();
  for (const auto& entry : level.characters) {
    const CharacterActions& character = *entry.Get();
    if (&character == level.mainCharacter.Get()) {
      cast.playerDrain = character.jet->rateOfDescent;
      continue;
    }
    cast.opponentDrains.push_back(character.jet->rateOfDescent);
    // The brain sits on the parent object of the character's record, not beside it.
    const auto& brain = *character.GetTransform().Parent()->GetSceneObject().GetComponent<OpponentStateManager>();
    cast.speeds.push_back(brain.speed);
    cast.attackDistances.push_back(brain.attackDistance);
    cast.attackers += brain.attackPlayer ? 1 : 0;
  }
  return cast;
}

TEST(LevelDifficultyTest, TheLevelsValuesReachTheMatchAndLeftOutOnesKeepTheScenes) {
  // The baseline uses an empty set of difficulty fields. Its game is destroyed when the lambda
  // returns, before the tuned one is built.
  const Cast scene = [] {
    auto game = FirstLevel([](json& level) { SetDifficulty(level, json::object()); });
    EXPECT_FLOAT_EQ(LevelManager::Live()->time, ReadJson("scenes/match.json")["objects"][0]["components"][0]["fields"]["time"].get<float>());
    return ReadCast();
  }();
  // With fewer than two attackers in the scene, limiting them to one would prove nothing.
  ASSERT_GE(scene.attackers, 2);

  auto game = FirstLevel([](json& level) {
    SetDifficulty(level, {{"matchTime", 77.0}, {"playerTankSeconds", 20.0}, {"opponentTankSeconds", 5.0},
                          {"opponentSpeedScale", 0.5}, {"attackDistanceScale", 2.0}, {"attackers", 1}});
  });
  EXPECT_FLOAT_EQ(LevelManager::Live()->time, 77.0f);
  const Cast tuned = ReadCast();
  // Tank seconds become a drain per second by taking the reciprocal: 20 seconds give 0.05, 5
  // seconds give 0.2.
  EXPECT_FLOAT_EQ(tuned.playerDrain, 1.0f / 20.0f);
  EXPECT_EQ(tuned.attackers, 1);
  // The speed and distance scales multiply the scene's own values, so each opponent is compared
  // with itself at the same index in the baseline.
  for (size_t i = 0; i < scene.speeds.size(); ++i) {
    EXPECT_FLOAT_EQ(tuned.opponentDrains[i], 1.0f / 5.0f);
    EXPECT_FLOAT_EQ(tuned.speeds[i], scene.speeds[i] * 0.5f);
    EXPECT_FLOAT_EQ(tuned.attackDistances[i], scene.attackDistances[i] * 2.0f);
  }
  // Assigning directly would build the next game while the old one still exists, leaving two
  // matches alive at once.
  game.reset();

  // Only the match length given: everything else as the scene has it.
  game = FirstLevel([](json& level) { SetDifficulty(level, {{"matchTime", 60.0}}); });
  EXPECT_FLOAT_EQ(LevelManager::Live()->time, 60.0f);
  const Cast partial = ReadCast();
  EXPECT_FLOAT_EQ(partial.playerDrain, scene.playerDrain);
  // Exact comparison is intended here: values left out must arrive untouched, not recomputed.
  EXPECT_EQ(partial.opponentDrains, scene.opponentDrains);
  EXPECT_EQ(partial.speeds, scene.speeds);
  EXPECT_EQ(partial.attackers, scene.attackers);
}

TEST(LevelDifficultyTest, ValuesThatCannotWorkRefuseTheMatchNamingTheField) {
  // The first entry is the text the error must contain; the second is the full set of fields. Zero
  // counts as unusable for a tank time and for the speed scale.
  const std::pair<const char*, json> cases[] = {
      {"playerTankSeconds", {{"playerTankSeconds", 0.0}}},
      {"matchTime", {{"matchTime", -5.0}}},
      {"opponentSpeedScale", {{"opponentSpeedScale", 0.0}}},
      {"attackDistanceScale", {{"attackDistanceScale", -1.0}}},
  };
  for (const auto& [field, fields] : cases) {
    platform::LogCapture log;
    const json& values = fields;  // the browser build's clang cannot capture a structured binding
    try {
      FirstLevel([&values](json& level) { SetDifficulty(level, values); });
      // Reached only if nothing was thrown; the loop then goes on to the remaining cases.
      ADD_FAILURE() << field << ": the match was built";
    } catch (const std::exception& error) {
      EXPECT_NE(std::string(error.what()).find(field), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace game
