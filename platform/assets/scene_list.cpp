/*
 * Registers scene files with a scene manager as callbacks that do the loading later. Paths are
 * normalized and checked up front, while a scene file is opened only when its callback runs, each
 * time with a new library. A list file is read at once and feeds its paths through the same
 * registration.
 */
#include "platform/assets/scene_list.h"

#include "platform/assets/asset_error.h"
#include "platform/assets/asset_library.h"
#include "platform/assets/json_field_reader.h"
#include "platform/assets/type_registry.h"
#include "platform/loop/scene_manager.h"

namespace platform {

SceneList::SceneList(std::shared_ptr<AssetSource> source, const TypeRegistry& registry)
    : source_(std::move(source)), registry_(&registry) {}

SceneList::SceneList(std::shared_ptr<AssetSource> source) : SceneList(std::move(source), TypeRegistry::Global()) {}

int SceneList::Add(SceneManager& manager, const std::string& path) const {
  std::string normalized;
  std::string error;
  if (!NormalizeAssetPath(path, normalized, error)) throw AssetError(path, "", error);
  // Without a slash rfind gives npos, and adding 1 wraps to 0, keeping the whole path.
  // "scenes/match.json" becomes "match"; a file called just ".json" keeps its name.
  std::string name = normalized.substr(normalized.rfind('/') + 1);
  if (name.size() > 5 && name.ends_with(".json")) name.resize(name.size() - 5);
  // The callback holds its own share of the source and its own path, but only a plain pointer to
  // the registry.
  return manager.AddScene(name, [source = source_, registry = registry_, normalized](Scene& scene) {
    AssetLibrary library(*source, *registry);
    library.LoadScene(normalized, scene);
  });
}

std::vector<int> SceneList::AddFromListFile(SceneManager& manager, const std::string& listPath) const {
  AssetLibrary library(*source_, *registry_);
  const nlohmann::json document = library.ReadJson(listPath);
  // The order matters: at() throws the JSON library's own exception for a missing key. The size
  // test refuses extra keys.
  if (!document.is_object() || !document.contains("scenes") || !document.at("scenes").is_array() ||
      document.size() != 1) {
    throw AssetError(listPath, "", "expected {\"scenes\": [\"<scene file>\", ...]}");
  }
  const nlohmann::json& scenes = document.at("scenes");
  std::vector<std::string> paths;
  for (size_t i = 0; i < scenes.size(); ++i) {
    const std::string at = "/scenes/" + std::to_string(i);
    std::string normalized;
    std::string error;
    if (!NormalizeAssetPath(JsonFieldReader::ReadString(scenes[i], listPath, at), normalized, error)) {
      throw AssetError(listPath, at, error);
    }
    paths.push_back(std::move(normalized));
  }
  // Only after the whole list is checked, so a bad list registers nothing.
  std::vector<int> indices;
  for (const std::string& path : paths) indices.push_back(Add(manager, path));
  return indices;
}

}  // namespace platform
