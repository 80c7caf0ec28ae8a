#include "platform/assets/scene_list.h"

#include "platform/assets/asset_error.h"
#include "platform/assets/asset_library.h"
#include "platform/assets/hierarchy_prototype.h"
#include "platform/assets/json_document_cache.h"
#include "platform/assets/json_field_reader.h"
#include "platform/assets/parsed_scene.h"
#include "platform/assets/type_registry.h"
#include "platform/loop/scene_manager.h"

namespace platform {
namespace {

std::string ListLocation(size_t index) { return "/scenes/" + std::to_string(index); }

// Marks one scene load for the document cache however the load ends: files that a later load
// reads again are kept parsed.
class SceneLoadScope {
 public:
  SceneLoadScope() { JsonDocumentCache::Shared().BeginSceneLoad(); }
  ~SceneLoadScope() { JsonDocumentCache::Shared().EndSceneLoad(); }
  SceneLoadScope(const SceneLoadScope&) = delete;
  SceneLoadScope& operator=(const SceneLoadScope&) = delete;
};

}  // namespace

SceneList::SceneList(std::shared_ptr<AssetSource> source, const TypeRegistry& registry, AfterLoad afterLoad)
    : source_(std::move(source)), registry_(&registry), afterLoad_(std::move(afterLoad)) {}

SceneList::SceneList(std::shared_ptr<AssetSource> source) : SceneList(std::move(source), TypeRegistry::Global()) {}

int SceneList::Add(SceneManager& manager, const std::string& path) const { return Add(manager, path, "", ""); }

int SceneList::Add(SceneManager& manager, const std::string& path, const std::string& listPath,
                   const std::string& listLocation) const {
  std::string normalized;
  std::string error;
  if (!NormalizeAssetPath(path, normalized, error)) throw AssetError(path, "", error);
  std::string name = normalized.substr(normalized.rfind('/') + 1);
  if (name.size() > 5 && name.ends_with(".json")) name.resize(name.size() - 5);
  // A source whose files stay as they were read keeps the first load's result (once the scene
  // passed its checks), and later loads build from it without reading a file.
  auto kept = std::make_shared<std::unique_ptr<ParsedScene>>();
  return manager.AddScene(name, [source = source_, registry = registry_, afterLoad = afterLoad_, normalized,
                                 listPath, listLocation, kept](Scene& scene) {
    if (*kept) {
      (*kept)->Build(scene);
      if (afterLoad) afterLoad(scene, normalized);
      return;
    }
    AssetLibrary library(*source, *registry);
    std::unique_ptr<ParsedScene> keep;
    try {
      const SceneLoadScope loading;
      HierarchyPrototype prototype = library.ParseScene(normalized);
      std::vector<SceneObject*> built;
      prototype.Instantiate(scene, nullptr, built);
      if (source->FilesFixed()) keep = ParsedScene::Keep(std::move(prototype), library);
    } catch (const AssetError& failure) {
      // A scene that is missing or broken names the list entry that asked for it.
      if (listPath.empty() || failure.File() != normalized) throw;
      throw failure.ReferencedFrom(listPath, listLocation);
    }
    if (afterLoad) afterLoad(scene, normalized);
    *kept = std::move(keep);
  });
}

std::vector<std::string> SceneList::ReadListFile(const std::string& listPath) const {
  AssetLibrary library(*source_, *registry_);
  const nlohmann::json document = library.ReadJson(listPath);
  if (!document.is_object() || document.size() != 1 || !document.contains("scenes") ||
      !document.at("scenes").is_array() || document.at("scenes").empty()) {
    throw AssetError(listPath, "", "expected {\"scenes\": [\"<scene file>\", ...]}");
  }
  const nlohmann::json& scenes = document.at("scenes");
  std::vector<std::string> paths;
  for (size_t i = 0; i < scenes.size(); ++i) {
    const std::string at = ListLocation(i);
    std::string normalized;
    std::string error;
    if (!NormalizeAssetPath(JsonFieldReader::ReadString(scenes[i], listPath, at), normalized, error)) {
      throw AssetError(listPath, at, error);
    }
    paths.push_back(std::move(normalized));
  }
  return paths;
}

std::vector<int> SceneList::AddFromListFile(SceneManager& manager, const std::string& listPath) const {
  // The whole list is checked first, so a bad list registers nothing.
  const std::vector<std::string> paths = ReadListFile(listPath);
  std::vector<int> indices;
  for (size_t i = 0; i < paths.size(); ++i) indices.push_back(Add(manager, paths[i], listPath, ListLocation(i)));
  return indices;
}

}  // namespace platform
