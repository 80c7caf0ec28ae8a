/*
 * Connects the asset folder to the engine: it registers the types once, reads the scene list and
 * the loop settings, and adds each listed scene to the manager as a function to be run at load
 * time. Paths and settings are checked when they are read, whereas a scene file is opened only
 * when its scene loads. Problems in the list or the settings are thrown as asset errors that carry
 * the file and the place within it.
 */
#include "app/game_setup.h"

#include <nlohmann/json.hpp>

#include "app/asset_location.h"
#include "framework/tween/tween_types.h"
#include "game/game_types.h"
#include "game/scene_contract.h"
#include "platform/assets/asset_error.h"
#include "platform/assets/asset_library.h"
#include "platform/assets/asset_source.h"
#include "platform/assets/json_field_reader.h"
#include "platform/assets/type_registry.h"
#include "platform/loop/scene_manager.h"
#include "platform/platform_types.h"

namespace framework {
// Declared by their folders' registration files only.
void RegisterInputTypes(platform::TypeRegistry& registry);
void RegisterLevelsTypes(platform::TypeRegistry& registry);
}  // namespace framework

namespace app {

platform::TypeRegistry& GameSetup::Types() {
  // The initialiser of a static local runs once, on the first call, so the registrations are not
  // repeated; later calls just return the same reference.
  static platform::TypeRegistry& registry = [] () -> platform::TypeRegistry& {
    platform::TypeRegistry& global = platform::TypeRegistry::Global();
    platform::RegisterPlatformTypes(global);
    framework::RegisterTweenTypes(global);
    framework::RegisterInputTypes(global);
    framework::RegisterLevelsTypes(global);
    game::RegisterGameTypes(global);
    return global;
  }();
  return registry;
}

std::string GameSetup::DefaultAssetFolder() { return AssetLocation::Find(); }

// A path that cannot be normalised throws before the manager is touched. The scene file itself is
// not opened here, so a missing file shows up only at the load.
int GameSetup::AddScene(platform::SceneManager& manager, std::shared_ptr<platform::AssetSource> source,
                        const std::string& path, const std::string& listLocation) {
  std::string normalized;
  std::string error;
  if (!platform::NormalizeAssetPath(path, normalized, error)) throw platform::AssetError(path, "", error);
  // "scenes/match.json" has its last slash at 6, so the name starts at 7 as "match.json" and loses
  // five characters to become "match". Without a slash rfind gives npos, and npos + 1 wraps to 0,
  // which keeps the whole path.
  std::string name = normalized.substr(normalized.rfind('/') + 1);
  if (name.size() > 5 && name.ends_with(".json")) name.resize(name.size() - 5);
  const platform::TypeRegistry& registry = Types();
  // The function runs long after this call returns, so it shares ownership of the source and
  // copies both strings. The registry can be held by reference because it is the global one.
  return manager.AddScene(name, [source = std::move(source), &registry, normalized, listLocation](platform::Scene& scene) {
    // A fresh library per load: a reload reads fresh assets.
    platform::AssetLibrary library(*source, registry);
    try {
      library.LoadScene(normalized, scene);
    } catch (const platform::AssetError& error) {
      // A scene that is missing or broken names the list entry that asked for it.
      if (listLocation.empty() || error.File() != normalized) throw;
      // Reached only when the error names the scene file itself; an error that names another file
      // has already gone on unchanged.
      throw error.ReferencedFrom(kSceneListPath, listLocation);
    }
    // Still inside the load's build batch: a refused scene never reaches a creation step.
    game::SceneContract::Check(scene, normalized);
  });
}

std::vector<std::string> GameSetup::ScenePaths(platform::AssetSource& source) {
  platform::AssetLibrary library(source, Types());
  const nlohmann::json document = library.ReadJson(kSceneListPath);
  // The order matters: the key must be known to exist before at() reads it, and be an array before
  // it is tested for entries. A size of exactly one also refuses additional keys beside "scenes".
  if (!document.is_object() || document.size() != 1 || !document.contains("scenes") ||
      !document.at("scenes").is_array() || document.at("scenes").empty()) {
    throw platform::AssetError(kSceneListPath, "", "expected {\"scenes\": [\"<scene file>\", ...]}");
  }
  std::vector<std::string> paths;
  const nlohmann::json& scenes = document.at("scenes");
  for (size_t i = 0; i < scenes.size(); ++i) {
    // The place of the entry for error messages, counted from zero: the second scene is
    // "/scenes/1".
    const std::string at = "/scenes/" + std::to_string(i);
    std::string normalized;
    std::string error;
    if (!platform::NormalizeAssetPath(platform::JsonFieldReader::ReadString(scenes[i], kSceneListPath, at),
                                      normalized, error)) {
      throw platform::AssetError(kSceneListPath, at, error);
    }
    // A file listed twice stays twice, so positions here match positions in the list.
    paths.push_back(std::move(normalized));
  }
  return paths;
}

// The returned indices are those the manager hands out, in list order, rather than the loop's own
// count.
std::vector<int> GameSetup::AddScenes(platform::SceneManager& manager,
                                      std::shared_ptr<platform::AssetSource> source) {
  // The whole list is checked before anything is registered.
  const std::vector<std::string> paths = ScenePaths(*source);
  std::vector<int> indices;
  for (size_t i = 0; i < paths.size(); ++i) {
    indices.push_back(AddScene(manager, source, paths[i], "/scenes/" + std::to_string(i)));
  }
  return indices;
}

// Starts from the default settings and overwrites just the values the file names, so an empty
// object is valid and gives the defaults. An unknown key is an error, because a misspelt name
// would otherwise leave a default in force unnoticed.
platform::FrameLoopSettings GameSetup::LoopSettings(platform::AssetSource& source) {
  platform::AssetLibrary library(source, Types());
  const nlohmann::json document = library.ReadJson(kLoopSettingsPath);
  platform::FrameLoopSettings settings;
  if (!document.is_object()) throw platform::AssetError(kLoopSettingsPath, "", "expected an object");
  for (const auto& [key, value] : document.items()) {
    const std::string at = "/" + key;
    if (key == "physicsStep") {
      settings.physicsStep = platform::JsonFieldReader::ReadFloat(value, kLoopSettingsPath, at);
      // Below a millisecond a frame would take thousands of steps; above a quarter second the
      // collisions tunnel.
      if (!(settings.physicsStep >= kMinPhysicsStep && settings.physicsStep <= kMaxPhysicsStep)) {
        throw platform::AssetError(kLoopSettingsPath, at, "the physics step must lie in [0.001, 0.25] seconds");
      }
    } else if (key == "maxPhysicsStepsPerFrame") {
      settings.maxPhysicsStepsPerFrame = platform::JsonFieldReader::ReadInt(value, kLoopSettingsPath, at);
      if (settings.maxPhysicsStepsPerFrame < 1 || settings.maxPhysicsStepsPerFrame > kMaxStepsPerFrame) {
        throw platform::AssetError(kLoopSettingsPath, at,
                                   "the physics steps per frame must lie in [1, " + std::to_string(kMaxStepsPerFrame) + "]");
      }
    } else {
      throw platform::AssetError(kLoopSettingsPath, at, "unknown key");
    }
  }
  return settings;
}

}  // namespace app
