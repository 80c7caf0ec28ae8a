#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/assets/asset_error.h"
#include "platform/assets/asset_source.h"
#include "platform/assets/field_tape.h"
#include "platform/assets/field_visitor.h"

namespace platform {

class HierarchyPrototype;
class LoadedTemplate;
class Scene;
class TypeRegistry;

// Loads data assets, templates and scenes from an asset source and shares each data asset and
// template among everything that names its file. Every bad file is rejected with an AssetError
// (file, JSON pointer, reason) before anything reaches a scene.
//
// One library serves one scene load (the scene list makes a fresh one per load), so a reload
// reads fresh assets: a match that edits a shared asset at run time cannot leak into the next.
class AssetLibrary {
 public:
  // `source` and `registry` must outlive the library and everything loaded through it.
  explicit AssetLibrary(AssetSource& source);
  AssetLibrary(AssetSource& source, const TypeRegistry& registry);
  ~AssetLibrary();
  AssetLibrary(const AssetLibrary&) = delete;
  AssetLibrary& operator=(const AssetLibrary&) = delete;

  // A data asset file: {"type": "<registered asset type>", "fields": {...}}.
  std::shared_ptr<DataAsset> LoadAsset(const std::string& path);
  // The same, checked to be of type T.
  template <typename T>
  std::shared_ptr<T> LoadAssetAs(const std::string& path) {
    std::shared_ptr<DataAsset> asset = LoadAsset(path);
    auto typed = std::dynamic_pointer_cast<T>(asset);
    if (!typed) throw AssetError(path, "", "holds a data asset of another type");
    return typed;
  }

  // A template file: one object tree.
  std::shared_ptr<const LoadedTemplate> LoadTemplate(const std::string& path);
  // The document of a template file, loaded (and so checked) as LoadTemplate does; scenes that
  // instance the template read its objects again with their overrides.
  std::shared_ptr<const nlohmann::json> TemplateDocument(const std::string& path);

  // A scene file, {"objects": [...]}, parsed and checked but not built.
  HierarchyPrototype ParseScene(const std::string& path);
  // Parses a scene file and builds it into `scene`. All or nothing: a bad file throws before
  // any object is made.
  void LoadScene(const std::string& path, Scene& scene);

  // Reads and parses a JSON file; syntax errors carry the byte offset, duplicate keys, nesting
  // and strings beyond AssetLimits their JSON pointer.
  nlohmann::json ReadJson(const std::string& path);
  // The same, shared: a text read before (in any library) is not parsed again.
  std::shared_ptr<const nlohmann::json> ReadDocument(const std::string& path);

  const TypeRegistry& Registry() const { return registry_; }
  AssetSource& Source() const { return source_; }

  // A data asset or template this library loaded. Every file comes after the files it names, so
  // a later load can make them anew in this order (see ParsedScene).
  struct Loaded {
    std::string path;
    std::shared_ptr<DataAsset> asset;  // set for a data asset ...
    FieldTape fields;                  // ... with its field values as read, in visiting order
    std::shared_ptr<const LoadedTemplate> loadedTemplate;  // set for a template
  };
  const std::vector<Loaded>& LoadOrder() const { return loadOrder_; }
  std::vector<Loaded> TakeLoadOrder() { return std::move(loadOrder_); }

 private:
  std::string Normalize(const std::string& path) const;
  // Cycle guard: a file that (through others) names itself is refused.
  void Enter(const std::string& path);

  AssetSource& source_;
  const TypeRegistry& registry_;
  std::unordered_map<std::string, std::shared_ptr<DataAsset>> assets_;
  std::unordered_map<std::string, std::shared_ptr<const LoadedTemplate>> templates_;
  std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> templateDocuments_;
  std::vector<std::string> loading_;
  std::vector<Loaded> loadOrder_;
};

}  // namespace platform
