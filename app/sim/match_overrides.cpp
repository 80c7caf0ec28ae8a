/*
 * Rewrites the match scene's JSON in place for the command-line board size, opponent count and
 * level, where a negative value leaves that setting alone. Apply guards the outer shape and turns
 * the JSON library's exceptions into OverrideError; ApplyToObjects runs the steps in order. The
 * board step yields the width, the opponent step rebuilds the object array with renamed copies,
 * and placement comes last so that it meets the final roots. Objects refer to each other by paths
 * that start with a root's name, so renaming a root means following its paths through the scene.
 */
#include "app/sim/match_overrides.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "game/match/board_layout.h"
#include "game/match/grid_generator.h"
#include "platform/assets/asset_limits.h"

namespace app {
namespace {

using nlohmann::json;

// The "fields" object of the first component of `type` on `object`, or nullptr.
json* FieldsOf(json& object, const char* type) {
  if (!object.contains("components")) return nullptr;
  for (json& component : object["components"]) {
    if (component.value("type", "") != type) continue;
    // An absent "fields" is created, so callers can write through the result at once. The returned
    // pointer leads into `object` and dies when the array holding it is rebuilt.
    if (!component.contains("fields")) component["fields"] = json::object();
    return &component["fields"];
  }
  return nullptr;
}

// An opponent's root: written out with its OpponentStateManager, or an instance of a template
// whose root carries one.
bool IsOpponentRoot(json& object, const MatchOverrides::TemplateTest& isOpponentTemplate) {
  if (FieldsOf(object, "OpponentStateManager")) return true;
  const auto source = object.find("template");
  return isOpponentTemplate && source != object.end() && source->is_string() &&
         isOpponentTemplate(source->get<std::string>());
}

// Index of the first root object that carries a component of `type`; -1 when none does.
int RootWith(const json& objects, const char* type) {
  for (size_t i = 0; i < objects.size(); ++i) {
    if (!objects[i].contains("components")) continue;
    for (const json& component : objects[i]["components"]) {
      if (component.value("type", "") == type) return static_cast<int>(i);
    }
  }
  return -1;
}

// Object paths start with a root's name; `from` and `to` are root names.
bool PathStartsWith(const std::string& path, const std::string& root) {
  // The slash test keeps names with a common beginning apart: "Opponent 10/Body" does not lie
  // under "Opponent 1", as the next character is 0.
  return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                          path[root.size()] == '/');
}

// Visits every object path written in `node`: {"ref": path} values and event targets.
template <typename Visit>
void ForEachPath(json& node, const Visit& visit) {
  if (node.is_object()) {
    // A reference has no other keys. The walk stops here because `visit` may replace the whole
    // node, as ApplyOpponents does with null.
    if (node.size() == 1 && node.contains("ref") && node["ref"].is_string()) {
      visit(node, "ref");
      return;
    }
    // An event entry is known by having both a target and a method; its other values are still
    // walked below.
    if (node.contains("target") && node["target"].is_string() && node.contains("method")) {
      visit(node, "target");
    }
    for (auto& [key, value] : node.items()) ForEachPath(value, visit);
  } else if (node.is_array()) {
    for (json& value : node) ForEachPath(value, visit);
  }
}

void RenameRoot(json& node, const std::string& from, const std::string& to) {
  ForEachPath(node, [&](json& holder, const char* key) {
    const std::string path = holder[key].get<std::string>();
    // Only the root part changes: from "Rival" to "Opponent 2", "Rival/Body" becomes "Opponent
    // 2/Body".
    if (PathStartsWith(path, from)) holder[key] = to + path.substr(from.size());
  });
}

json& PositionOf(json& object) {
  // A missing position counts as the origin and is written out, so the caller can assign to its
  // axes.
  if (!object.contains("position")) object["position"] = json::array({0.0, 0.0, 0.0});
  json& position = object["position"];
  if (!position.is_array() || position.size() != 3) {
    throw OverrideError("'" + object.value("name", "") + "' has no position of three numbers to move");
  }
  return position;
}

// A coordinate of a position, checked before it becomes a float (a double beyond the float range
// does not convert).
float CoordinateOf(const json& position, size_t axis, const json& object) {
  const json& value = position[axis];
  // A value that is no number becomes NaN and falls to the same refusal as one out of range.
  const double number = value.is_number() ? value.get<double>() : NAN;
  if (!std::isfinite(number) || std::fabs(number) > platform::AssetLimits::kMaxCoordinate) {
    throw OverrideError("'" + object.value("name", "") + "' has position " + position.dump() +
                        ", which cannot be moved");
  }
  return static_cast<float>(number);
}

// The board's width as the file gives it, or 0 when it gives no usable one.
int BoardWidthOf(const json& fields) {
  const auto width = fields.find("width");
  if (width == fields.end() || !width->is_number_integer()) return 0;
  const int64_t value = width->get<int64_t>();
  // The range is tested on 64 bits before narrowing; a result of 0 makes PlaceCharacters do
  // nothing.
  return value >= 1 && value <= game::GridGenerator::kMaxSide ? static_cast<int>(value) : 0;
}

}  // namespace

void MatchOverrides::Apply(json& scene, const TemplateTest& isOpponentTemplate) const {
  if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
    throw OverrideError("the match scene has no object list to change");
  }
  try {
    ApplyToObjects(scene["objects"], isOpponentTemplate);
  } catch (const json::exception& error) {
    // A shape the loader would refuse anyway; said plainly rather than as the library's code.
    std::string reason = error.what();
    // The library's messages open with a bracketed code such as "[json.exception.type_error.302]
    // "; what follows it is kept.
    const size_t tail = reason.find("] ");
    if (tail != std::string::npos) reason = reason.substr(tail + 2);
    throw OverrideError("the match scene cannot take the command-line changes: " + reason);
  }
}

void MatchOverrides::ApplyToObjects(json& objects, const TemplateTest& isOpponentTemplate) const {
  int boardSize = -1;
  ApplyBoard(objects, boardSize);
  ApplyOpponents(objects, isOpponentTemplate);
  ApplyLevel(objects);
  // With neither change asked for, the positions in the file are kept.
  if (board >= 0 || opponents >= 0) PlaceCharacters(objects, boardSize, isOpponentTemplate);
}

void MatchOverrides::ApplyBoard(json& objects, int& boardSize) const {
  const int index = RootWith(objects, "GridGenerator");
  if (index < 0) {
    if (board >= 0) throw OverrideError("--board: the match scene has no GridGenerator");
    return;
  }
  json& fields = *FieldsOf(objects[static_cast<size_t>(index)], "GridGenerator");
  if (board >= 0) {
    fields["width"] = board;
    fields["height"] = board;
    fields["size"] = board;
  }
  boardSize = BoardWidthOf(fields);
}

void MatchOverrides::ApplyOpponents(json& objects, const TemplateTest& isOpponentTemplate) const {
  // A count of 0 goes on from here and removes the opponents.
  if (opponents < 0) return;
  std::vector<size_t> originals;
  for (size_t i = 0; i < objects.size(); ++i) {
    if (IsOpponentRoot(objects[i], isOpponentTemplate)) originals.push_back(i);
  }
  // Past this check `originals` is empty only when no copies are wanted, so the modulo below never
  // divides by zero.
  if (originals.empty() && opponents > 0) {
    throw OverrideError("--opponents: the match scene has no opponent to copy");
  }
  const int managerIndex = RootWith(objects, "LevelManager");
  json* manager = managerIndex >= 0 ? FieldsOf(objects[static_cast<size_t>(managerIndex)], "LevelManager")
                                    : nullptr;

  std::vector<std::string> originalNames;
  for (size_t index : originals) originalNames.push_back(objects[index].value("name", ""));
  // Where each original's record sits below its root, from the manager's cast list.
  std::vector<std::string> recordSuffix(originals.size());
  json keptCast = json::array();
  if (manager && manager->contains("characters")) {
    for (const json& entry : (*manager)["characters"]) {
      const std::string path = entry.is_object() ? entry.value("ref", "") : "";
      bool isOpponent = false;
      for (size_t i = 0; i < originalNames.size(); ++i) {
        if (!PathStartsWith(path, originalNames[i])) continue;
        // With the root "Rival", a cast entry "Rival/Body" leaves "/Body". A root the cast does
        // not mention keeps an empty suffix, and its copies are then listed by root name alone.
        recordSuffix[i] = path.substr(originalNames[i].size());
        isOpponent = true;
      }
      if (!isOpponent) keptCast.push_back(entry);
    }
  }

  const auto cloneName = [](int k) { return "Opponent " + std::to_string(k + 1); };
  std::vector<json> clones;
  for (int k = 0; k < opponents; ++k) {
    // Copies take the originals in turn: two originals and five opponents use 0, 1, 0, 1, 0.
    const size_t source = static_cast<size_t>(k) % originals.size();
    json clone = objects[originals[source]];
    const std::string name = cloneName(k);
    // Points the copy's inner paths at itself instead of at the original's root.
    RenameRoot(clone, originalNames[source], name);
    clone["name"] = name;
    clones.push_back(std::move(clone));
    keptCast.push_back(json{{"ref", name + recordSuffix[source]}});
  }

  // The rest of the scene: paths into a kept original follow its new name, paths into a removed
  // one become unset.
  const size_t insertAt = originals.empty() ? objects.size() : originals.front();
  json rest = json::array();
  for (size_t i = 0; i < objects.size(); ++i) {
    if (std::find(originals.begin(), originals.end(), i) == originals.end()) rest.push_back(objects[i]);
  }
  for (json& object : rest) {
    const std::string name = object.value("name", "");
    for (int k = 0; k < opponents; ++k) {
      // Only the objects that stay are tested: an original named "Opponent 1" is being replaced
      // and cannot clash.
      if (name == cloneName(k)) {
        throw OverrideError("--opponents: the scene already has an object named '" + name + "'");
      }
    }
    ForEachPath(object, [&](json& holder, const char* key) {
      const std::string path = holder[key].get<std::string>();
      for (size_t i = 0; i < originalNames.size(); ++i) {
        if (!PathStartsWith(path, originalNames[i])) continue;
        // Copy i comes from original i while i is below both counts. With three originals and
        // --opponents 2, paths into the first two move to "Opponent 1" and "Opponent 2", and
        // references into the third fall to the branch below.
        if (static_cast<int>(i) < opponents) {
          holder[key] = cloneName(static_cast<int>(i)) + path.substr(originalNames[i].size());
        } else if (std::string(key) == "ref") {
          holder = nullptr;
        }
        return;
      }
    });
  }
  // Every object before the first original is kept, so the copies take the first one's place.
  json rebuilt = json::array();
  // The bound is inclusive so that copies can go at the very end: with opponents at 3 and 4 of
  // five objects, `rest` has three and the insertion happens at i = 3.
  for (size_t i = 0; i <= rest.size(); ++i) {
    if (i == insertAt) {
      for (json& clone : clones) rebuilt.push_back(std::move(clone));
    }
    if (i < rest.size()) rebuilt.push_back(std::move(rest[i]));
  }
  objects = std::move(rebuilt);
  if (managerIndex >= 0) {
    // The index may have shifted and `manager` pointed into the old array, so both are looked up
    // afresh.
    const int newManager = RootWith(objects, "LevelManager");
    (*FieldsOf(objects[static_cast<size_t>(newManager)], "LevelManager"))["characters"] = std::move(keptCast);
  }
}

void MatchOverrides::ApplyLevel(json& objects) const {
  if (level < 0) return;
  const int index = RootWith(objects, "GameLevelsController");
  if (index < 0) throw OverrideError("--level: the match scene has no GameLevelsController");
  json& fields = *FieldsOf(objects[static_cast<size_t>(index)], "GameLevelsController");
  // A missing level list counts as zero levels, so any index is refused.
  const size_t count = fields.contains("gameLevels") ? fields["gameLevels"].size() : 0;
  if (static_cast<size_t>(level) >= count) {
    throw OverrideError("--level " + std::to_string(level) + ": the level list has " + std::to_string(count) +
                        " levels (indices 0 to " + std::to_string(count == 0 ? 0 : count - 1) + ")");
  }
  fields["forceLevelIndex"] = true;
  fields["desiredLevelIndex"] = level;
}

void MatchOverrides::PlaceCharacters(json& objects, int boardSize, const TemplateTest& isOpponentTemplate) const {
  // Without a usable width nothing moves, and copies stay where their originals stood.
  if (boardSize < 1) return;
  const float n = static_cast<float>(boardSize);
  // Inside the walls: x from -0.5 to n - 0.8, z from 0 to n * pitch - 0.5.
  const float minX = 0.0f, maxX = std::max(0.0f, n - 1.3f);
  // Each upper limit is floored at its lower one, as std::clamp needs low <= high: at n = 1 the x
  // limit n - 1.3 would be -0.3 and becomes 0.
  const float minZ = 0.3f, maxZ = std::max(0.3f, n * game::kRowPitch - 0.8f);
  // For a board of 10 the centre's x is 9 * 0.5 - 0.25 = 4.25.
  const float centerX = (n - 1.0f) * 0.5f - 0.25f;
  const float centerZ = (n - 1.0f) * game::kRowPitch * 0.5f;
  const float ring = std::max(1.5f, n * kRingFraction);

  std::vector<size_t> opponentRoots;
  for (size_t i = 0; i < objects.size(); ++i) {
    if (IsOpponentRoot(objects[i], isOpponentTemplate)) opponentRoots.push_back(i);
  }
  for (size_t k = 0; k < opponentRoots.size(); ++k) {
    // Spreads the roots evenly from -90 degrees: four of them stand at -90, 0, 90 and 180, the
    // first on the low-z side. Heights stay as written.
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) /
                            static_cast<float>(opponentRoots.size()) - std::numbers::pi_v<float> * 0.5f;
    json& position = PositionOf(objects[opponentRoots[k]]);
    position[0] = std::clamp(centerX + ring * std::cos(angle), minX, maxX);
    position[2] = std::clamp(centerZ + ring * std::sin(angle), minZ, maxZ);
  }

  const int playerIndex = RootWith(objects, "CharacterMovement");
  if (playerIndex < 0) return;
  json& playerObject = objects[static_cast<size_t>(playerIndex)];
  json& player = PositionOf(playerObject);
  // Measured before the player is moved, because the camera needs the old position: from x 2 to
  // 4.25 the shift is 2.25, and a camera at x 3 goes to 5.25.
  const float shiftX = centerX - CoordinateOf(player, 0, playerObject);
  const float shiftZ = centerZ - CoordinateOf(player, 2, playerObject);
  player[0] = centerX;
  player[2] = centerZ;
  // The camera keeps its offset from the player.
  const int cameraIndex = RootWith(objects, "CameraFollow");
  if (cameraIndex >= 0) {
    json& cameraObject = objects[static_cast<size_t>(cameraIndex)];
    json& camera = PositionOf(cameraObject);
    camera[0] = CoordinateOf(camera, 0, cameraObject) + shiftX;
    camera[2] = CoordinateOf(camera, 2, cameraObject) + shiftZ;
  }
}

}  // namespace app
