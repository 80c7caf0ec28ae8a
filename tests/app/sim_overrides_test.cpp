/*
 * Feeds hand-written JSON match scenes to MatchOverrides::Apply, which rewrites the scene in
 * place, and checks the result field by field. The tests start from a fresh scene, set one or more
 * of the board, opponents and level overrides, apply them, and look up roots by name to see what
 * changed and what stayed. Opponent changes are the widest: the original roots give way to
 * numbered copies, and paths elsewhere in the scene have to follow. The last tests cover refusals,
 * where an OverrideError with readable text is expected instead of a rewritten scene.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "app/sim/match_overrides.h"
#include "game/match/board_layout.h"

namespace app {
namespace {

using nlohmann::json;

// A match scene cut down to what the overrides touch: a board, a level list, the cast list, a
// camera, the player and two opponents whose records and jets refer into their own hierarchies.
json SmallScene() {
  // The order of the roots matters: tests address them by index as well as by name. Board is 2,
  // Camera 3, Player 4, Red 5, Blue 6 and Hud 7, so a new root belongs at the end unless those
  // indices and the expected root counts change too.
  return json::parse(R"({"objects": [
    {"name": "Level Manager", "components": [{"type": "LevelManager", "fields": {
      "mainCharacter": {"ref": "Player/Record"},
      "characters": [{"ref": "Player/Record"}, {"ref": "Red/Record"}, {"ref": "Blue/Record"}]}}]},
    {"name": "Levels", "components": [{"type": "GameLevelsController", "fields": {
      "gameLevels": [{"asset": "a.json"}, {"asset": "b.json"}]}}]},
    {"name": "Board", "components": [{"type": "GridGenerator", "fields": {"width": 12, "height": 12}}]},
    {"name": "Camera", "position": [5, 10, -5], "components": [{"type": "CameraFollow"}]},
    {"name": "Player", "position": [5, 2, 4], "components": [{"type": "CharacterMovement"}]},
    {"name": "Red", "components": [{"type": "OpponentStateManager", "fields": {
      "character": {"ref": "Red/Record"}, "speed": 3, "jet": {"ref": "Red/Record/Jet"}}}],
     "children": [{"name": "Record"}]},
    {"name": "Blue", "components": [{"type": "OpponentStateManager", "fields": {
      "character": {"ref": "Blue/Record"}, "speed": 4, "jet": {"ref": "Blue/Record/Jet"}}}],
     "children": [{"name": "Record"}]},
    {"name": "Hud", "components": [{"type": "Probe", "fields": {"watch": {"ref": "Blue/Record"},
      "onWin": [{"target": "Red/Record", "component": "Probe", "method": "Ping"}]}}]}
  ]})");
}

// Returns a reference into the scene, so the scene must outlive it and must not be rewritten while
// it is in use.
const json& Root(const json& scene, const std::string& name) {
  for (const json& object : scene["objects"]) {
    if (object["name"] == name) return object;
  }
  // ADD_FAILURE records the failure without leaving the function, so something must still be
  // returned; a static null keeps that reference valid after the call.
  static const json none;
  ADD_FAILURE() << "no root " << name;
  return none;
}

// Looks at the first component only, so a root read through it must list the component of interest
// first and give it fields.
const json& FieldsOf(const json& object) { return object["components"][0]["fields"]; }

TEST(MatchOverrides, NoOverrideLeavesTheSceneAsItIs) {
  json scene = SmallScene();
  MatchOverrides none;
  EXPECT_TRUE(none.Empty());
  none.Apply(scene);
  EXPECT_EQ(scene, SmallScene());
}

// SmallScene is 12 by 12 with the player at (5, 2, 4); a board of 30 therefore has to change both
// the grid fields and the positions of the cast.
TEST(MatchOverrides, BoardSizeSetsBothSidesAndRecentresTheCast) {
  json scene = SmallScene();
  MatchOverrides overrides;
  overrides.board = 30;
  overrides.Apply(scene);
  const json& board = FieldsOf(Root(scene, "Board"));
  EXPECT_EQ(board["width"], 30);
  EXPECT_EQ(board["height"], 30);
  const json& player = Root(scene, "Player")["position"];
  EXPECT_NEAR(player[0].get<float>(), 14.25f, 1e-4f);
  // Thirty rows have 29 steps between the first and the last, so the middle lies at half of 29 row
  // pitches.
  EXPECT_NEAR(player[2].get<float>(), 29.0f * game::kRowPitch * 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(player[1].get<float>(), 2.0f);  // the height stays as the file has it
  // The camera moves with the player, so its offset is kept.
  const json& camera = Root(scene, "Camera")["position"];
  // In SmallScene the camera stands at (5, 10, -5) and the player at (5, 2, 4), an offset of 0 in
  // x and -5 - 4 = -9 in z.
  EXPECT_NEAR(camera[0].get<float>() - player[0].get<float>(), 0.0f, 1e-4f);
  EXPECT_NEAR(camera[2].get<float>() - player[2].get<float>(), -9.0f, 1e-4f);
  // Every opponent stands inside the walls.
  for (const char* name : {"Red", "Blue"}) {
    // Neither opponent has a position in SmallScene, so there is one to read here only because
    // Apply writes it.
    const json& at = Root(scene, name)["position"];
    EXPECT_GE(at[0].get<float>(), 0.0f) << name;
    EXPECT_LE(at[0].get<float>(), 30.0f - 1.3f) << name;
    EXPECT_GE(at[2].get<float>(), 0.3f) << name;
    EXPECT_LE(at[2].get<float>(), 30.0f * game::kRowPitch - 0.8f) << name;
  }
}

TEST(MatchOverrides, MoreOpponentsCycleThroughTheOriginalsWithTheirOwnPaths) {
  json scene = SmallScene();
  MatchOverrides overrides;
  overrides.opponents = 5;
  overrides.Apply(scene);

  const json& cast = FieldsOf(Root(scene, "Level Manager"))["characters"];
  // The player keeps slot 0 and the five copies follow, which is why copy k is found at index k.
  ASSERT_EQ(cast.size(), 6u);
  EXPECT_EQ(cast[0]["ref"], "Player/Record");
  for (int k = 1; k <= 5; ++k) {
    const std::string name = "Opponent " + std::to_string(k);
    EXPECT_EQ(cast[static_cast<size_t>(k)]["ref"], name + "/Record");
    const json& brain = FieldsOf(Root(scene, name));
    // Every path inside a copy names the copy, never the original or a sibling.
    EXPECT_EQ(brain["character"]["ref"], name + "/Record");
    // The jet path goes one level deeper than the record path, so this shows that only the leading
    // root name is replaced and the rest of the path is kept.
    EXPECT_EQ(brain["jet"]["ref"], name + "/Record/Jet");
    // Red has speed 3 and Blue 4. Copies 1, 3 and 5 come from Red and copies 2 and 4 from Blue.
    EXPECT_EQ(brain["speed"], k % 2 == 1 ? 3 : 4) << "copies alternate between the originals";
  }
  // The originals are gone; the copies sit where the first original was, before the HUD.
  ASSERT_EQ(scene["objects"].size(), 11u);
  // Eight roots lose two and gain five, which makes 11. The copies fill indices 5 to 9, starting
  // at Red's old place, and push Hud from 7 to 10.
  EXPECT_EQ(scene["objects"][5]["name"], "Opponent 1");
  EXPECT_EQ(scene["objects"][10]["name"], "Hud");
}

// Opponents that instance a template are copied and placed like written-out ones; an instance of
// a template that makes no opponent stays as it is.
TEST(MatchOverrides, InstancesOfAnOpponentTemplateAreOpponents) {
  // This cast has no player and names its one opponent directly. Red carries its data under
  // "overrides" instead of "components", so the rewrite has to recognise it by its template.
  json scene = json::parse(R"({"objects": [
    {"name": "Level Manager", "components": [{"type": "LevelManager", "fields": {
      "characters": [{"ref": "Red/Record"}]}}]},
    {"name": "Board", "components": [{"type": "GridGenerator", "fields": {"width": 12, "height": 12}}]},
    {"template": "templates/opponent.json", "name": "Red", "position": [1, 2, 1], "overrides": [
      {"component": "OpponentStateManager", "fields": {"speed": 3, "target": {"ref": "Red/Record"}}}]},
    {"template": "templates/rock.json", "name": "Rock", "position": [50, 0, 50]}
  ]})");
  MatchOverrides overrides;
  overrides.opponents = 2;
  overrides.board = 20;
  // The callback tells for a template path whether it makes an opponent; here that is true for
  // Red's template and false for the rock's.
  overrides.Apply(scene, [](const std::string& path) { return path == "templates/opponent.json"; });

  // Four roots lose Red and gain two copies, which makes five.
  ASSERT_EQ(scene["objects"].size(), 5u);
  for (const char* name : {"Opponent 1", "Opponent 2"}) {
    const json& copy = Root(scene, name);
    EXPECT_EQ(copy["template"], "templates/opponent.json") << name;
    // The path sits inside the instance's override fields, so renaming has to reach there as well.
    EXPECT_EQ(copy["overrides"][0]["fields"]["target"]["ref"], std::string(name) + "/Record") << name;
    EXPECT_LE(copy["position"][0].get<float>(), 20.0f - 1.3f) << name;
    EXPECT_FLOAT_EQ(copy["position"][1].get<float>(), 2.0f) << name;
  }
  EXPECT_EQ(FieldsOf(Root(scene, "Level Manager"))["characters"].size(), 2u);
  // At x = 50 the rock lies far beyond a board of 20, so any placement applied to it would show.
  EXPECT_EQ(Root(scene, "Rock")["position"], json::parse("[50, 0, 50]"));
}

TEST(MatchOverrides, PathsFromOutsideFollowTheRenameOrBecomeUnset) {
  json scene = SmallScene();
  MatchOverrides overrides;
  overrides.opponents = 1;
  overrides.Apply(scene);
  const json& probe = FieldsOf(Root(scene, "Hud"));
  // "Red" became "Opponent 1"; "Blue" was not kept, so a reference to it is unset.
  EXPECT_EQ(probe["onWin"][0]["target"], "Opponent 1/Record");
  // The whole {"ref": ...} object is replaced by null, not just the path inside it, whereas
  // "target" above is a bare string that is rewritten where it stands.
  EXPECT_TRUE(probe["watch"].is_null());
  EXPECT_EQ(FieldsOf(Root(scene, "Level Manager"))["characters"].size(), 2u);
}

TEST(MatchOverrides, NoOpponentsLeavesOnlyThePlayerInTheCast) {
  json scene = SmallScene();
  MatchOverrides overrides;
  // Zero is a real request for an empty field of rivals; the value that leaves the opponents alone
  // is -1, as the case tables below use it.
  overrides.opponents = 0;
  overrides.Apply(scene);
  const json& cast = FieldsOf(Root(scene, "Level Manager"))["characters"];
  ASSERT_EQ(cast.size(), 1u);
  EXPECT_EQ(cast[0]["ref"], "Player/Record");
  // Eight roots without Red and Blue leave six.
  EXPECT_EQ(scene["objects"].size(), 6u);
}

TEST(MatchOverrides, ForcedLevelMustLieInTheList) {
  json scene = SmallScene();
  MatchOverrides overrides;
  // Level indices count from zero, so 1 is the last of the two levels. SmallScene has neither of
  // the fields checked below; Apply adds them.
  overrides.level = 1;
  overrides.Apply(scene);
  const json& levels = FieldsOf(Root(scene, "Levels"));
  EXPECT_EQ(levels["forceLevelIndex"], true);
  EXPECT_EQ(levels["desiredLevelIndex"], 1);

  json other = SmallScene();
  // One past the last index: with two levels the highest that fits is 1.
  overrides.level = 2;
  try {
    overrides.Apply(other);
    FAIL() << "a level beyond the list was accepted";
  } catch (const OverrideError& error) {
    EXPECT_EQ(std::string(error.what()), "--level 2: the level list has 2 levels (indices 0 to 1)");
  }
}

TEST(MatchOverrides, RefusesWhatTheSceneCannotTake) {
  // The overrides are filled in the order board, opponents, level, with -1 for those not given.
  // {30, -1, -1} thus asks for a board only, and {-1, -1, 0} forces the first level.
  struct Case {
    const char* name;
    const char* removedRoot;
    MatchOverrides overrides;
    const char* message;
  };
  const Case cases[] = {
      {"board without a board", "Board", {30, -1, -1}, "--board: the match scene has no GridGenerator"},
      {"level without a level list", "Levels", {-1, -1, 0}, "--level: the match scene has no GameLevelsController"},
  };
  for (const Case& test : cases) {
    json scene = SmallScene();
    auto& objects = scene["objects"];
    for (size_t i = 0; i < objects.size(); ++i) {
      // After an erase the next root slides into slot i and is passed over. Root names in
      // SmallScene are unique, so there is no second match to miss.
      if (objects[i]["name"] == test.removedRoot) objects.erase(i);
    }
    try {
      test.overrides.Apply(scene);
      // ADD_FAILURE instead of FAIL, so the remaining cases still run.
      ADD_FAILURE() << test.name;
    } catch (const OverrideError& error) {
      EXPECT_EQ(std::string(error.what()), test.message) << test.name;
    }
  }
  // The first Apply removes both opponents, which leaves the second one nothing to copy when it
  // asks for two.
  json noOpponents = SmallScene();
  MatchOverrides none;
  none.opponents = 0;
  none.Apply(noOpponents);
  MatchOverrides more;
  more.opponents = 2;
  EXPECT_THROW(more.Apply(noOpponents), OverrideError);
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// Numbers no integer or float holds, and shapes the loader would refuse, met by the rewrite on
// its own: each is refused in plain words (or left for the loader), never converted blindly.
TEST(MatchOverrides, HugeNumbersAndOddShapesAreRefusedPlainly) {
  // The pointer is a JSON pointer to the one value in SmallScene that is replaced before the
  // overrides are applied.
  struct Case {
    const char* name;
    const char* pointer;
    json value;
    MatchOverrides overrides;
    const char* message;  // empty: the rewrite goes through and leaves the value to the loader
  };
  // The numbers in the pointers are root indices in SmallScene: 2 is Board, 3 Camera, 4 Player and
  // 5 Red. Each case pairs its odd value with an override whose rewrite may come across it, such
  // as a new board size with a position that has to move.
  const Case cases[] = {
      {"board width beyond any integer", "/objects/2/components/0/fields/width", 1e300, {-1, 2, -1}, ""},
      {"player far beyond a float", "/objects/4/position", json::array({1e300, 0, 0}), {20, -1, -1},
       "'Player' has position [1e+300,0,0], which cannot be moved"},
      {"camera position of two numbers", "/objects/3/position", json::array({1, 2}), {20, -1, -1},
       "'Camera' has no position of three numbers to move"},
      {"components that are no list", "/objects/5/components", 7, {-1, 1, -1},
       "the match scene cannot take the command-line changes: "},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    json scene = SmallScene();
    scene[json::json_pointer(test.pointer)] = test.value;
    try {
      test.overrides.Apply(scene);
      // Reached only when Apply did not throw, which is right only for a case with an empty
      // message.
      EXPECT_STREQ(test.message, "");
    } catch (const OverrideError& error) {
      // rfind with position 0 can match only at the very start, so the message is checked as a
      // prefix. That lets the last case leave open the detail that follows its colon.
      EXPECT_EQ(std::string(error.what()).rfind(test.message, 0), 0u) << error.what();
      // The JSON library puts "json.exception" into the text of its own errors, so finding it
      // would mean that raw library wording reached the user.
      EXPECT_EQ(std::string(error.what()).find("json.exception"), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace app
