#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/asset_source.h"

namespace platform {

class Scene;
class SceneManager;
class TypeRegistry;

// The game's scene files, plugged into a SceneManager in order (index 0 is the match scene).
// Each load builds a fresh world with fresh data assets: from its file, read anew into a fresh
// asset library, or, where the source's files do not change, from what the first load read
// (ParsedScene), without reading a file.
class SceneList {
 public:
  // Runs on every freshly built scene, still inside the load's build batch, so a scene it
  // refuses (by throwing) never reaches a creation step. Given the scene and its file's path.
  using AfterLoad = std::function<void(Scene& scene, const std::string& path)>;

  // `registry` must outlive every scene loaded through the list; the source is shared.
  SceneList(std::shared_ptr<AssetSource> source, const TypeRegistry& registry, AfterLoad afterLoad = {});
  explicit SceneList(std::shared_ptr<AssetSource> source);

  // Registers one scene file with `manager` and returns its index there.
  int Add(SceneManager& manager, const std::string& path) const;
  // Registers every scene named by a list file, in order. Throws AssetError for a bad list file
  // (the scene files themselves are read when loaded; an error in one names its list entry).
  std::vector<int> AddFromListFile(SceneManager& manager, const std::string& listPath) const;
  // The scene files a list file {"scenes": ["scenes/match.json", ...]} names, normalized, in
  // order. Throws AssetError for a bad or empty list.
  std::vector<std::string> ReadListFile(const std::string& listPath) const;

 private:
  // `listPath` and `listLocation` say which list entry named the scene; empty when none did.
  int Add(SceneManager& manager, const std::string& path, const std::string& listPath,
          const std::string& listLocation) const;

  std::shared_ptr<AssetSource> source_;
  const TypeRegistry* registry_;
  AfterLoad afterLoad_;
};

}  // namespace platform
