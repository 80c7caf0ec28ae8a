#include "app/game_setup.h"

#include <nlohmann/json.hpp>

#include "app/asset_location.h"
#include "framework/input/input_types.h"
#include "framework/levels/levels_types.h"
#include "framework/tween/tween_types.h"
#include "game/game_types.h"
#include "game/match/level_manager.h"
#include "game/scene_contract.h"
#include "platform/assets/asset_error.h"
#include "platform/assets/asset_library.h"
#include "platform/assets/asset_source.h"
#include "platform/assets/loop_settings_file.h"
#include "platform/assets/scene_list.h"
#include "platform/assets/type_registry.h"
#include "platform/platform_types.h"

namespace app {

platform::TypeRegistry& GameSetup::Types() {
  // Each engine context has a registry of its own; fill it on its first use. Registering is
  // idempotent, so a registry a test filled in part is completed, not refused.
  platform::TypeRegistry& global = platform::TypeRegistry::Global();
  if (!global.FindComponentType(std::type_index(typeid(game::LevelManager)))) {
    platform::RegisterPlatformTypes(global);
    framework::RegisterTweenTypes(global);
    framework::RegisterInputTypes(global);
    framework::RegisterLevelsTypes(global);
    game::RegisterGameTypes(global);
  }
  return global;
}

std::string GameSetup::DefaultAssetFolder() { return AssetLocation::Find(); }

platform::SceneList GameSetup::Scenes(std::shared_ptr<platform::AssetSource> source) {
  // Every load is checked against the contract before any first activation.
  return platform::SceneList(std::move(source), Types(), [](platform::Scene& scene, const std::string& path) {
    game::SceneContract::Check(scene, path);
  });
}

std::vector<std::string> GameSetup::ScenePaths(std::shared_ptr<platform::AssetSource> source) {
  return Scenes(std::move(source)).ReadListFile(kSceneListPath);
}

std::vector<int> GameSetup::AddScenes(platform::SceneManager& manager,
                                      std::shared_ptr<platform::AssetSource> source) {
  return Scenes(std::move(source)).AddFromListFile(manager, kSceneListPath);
}

platform::FrameLoopSettings GameSetup::LoopSettings(platform::AssetSource& source) {
  platform::AssetLibrary library(source, Types());
  return platform::LoopSettingsFile::Read(library, kLoopSettingsPath);
}

}  // namespace app
