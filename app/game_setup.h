#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/scene_list.h"
#include "platform/loop/frame_loop.h"

namespace platform {
class AssetSource;
class SceneManager;
class TypeRegistry;
}  // namespace platform

namespace app {

// What every way of running the game shares: the registered types, the scene list read from the
// asset folder (each load checked against the scene contract) and the frame loop's settings.
class GameSetup {
 public:
  static constexpr const char* kSceneListPath = "scenes/list.json";
  static constexpr const char* kLoopSettingsPath = "settings/loop.json";

  // The current engine context's registry with every platform, framework and game type
  // registered (once per context).
  static platform::TypeRegistry& Types();

  // The game's data folder (see AssetLocation); throws AssetLocationError when there is none.
  static std::string DefaultAssetFolder();

  // The scene list read from `source`, every load checked against the scene contract (a broken
  // scene throws game::SceneContractError).
  static platform::SceneList Scenes(std::shared_ptr<platform::AssetSource> source);

  // The scene files named by the list file, in order (index 0 is the match). Throws
  // platform::AssetError for a bad list file.
  static std::vector<std::string> ScenePaths(std::shared_ptr<platform::AssetSource> source);

  // Registers every scene named by the list file with `manager`, in order (index 0 is the match).
  // Each load reads the scene anew and refuses a scene that breaks the contract with a
  // game::SceneContractError. Throws platform::AssetError for a bad list file.
  static std::vector<int> AddScenes(platform::SceneManager& manager,
                                    std::shared_ptr<platform::AssetSource> source);

  // The physics step and step cap from the loop settings file; the loop's defaults where the
  // file leaves a value out. Throws platform::AssetError for a bad file.
  static platform::FrameLoopSettings LoopSettings(platform::AssetSource& source);
};

}  // namespace app
