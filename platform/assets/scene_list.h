#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/asset_source.h"

namespace platform {

class SceneManager;
class TypeRegistry;

// The game's scene files, plugged into a SceneManager in order (index 0 is the match scene).
// Each load reads its file anew into a fresh asset library, so reloading builds a fresh world
// with fresh data assets.
class SceneList {
 public:
  // `registry` must outlive every scene loaded through the list; the source is shared.
  SceneList(std::shared_ptr<AssetSource> source, const TypeRegistry& registry);
  explicit SceneList(std::shared_ptr<AssetSource> source);

  // Registers one scene file with `manager` and returns its index there.
  int Add(SceneManager& manager, const std::string& path) const;
  // Registers every scene named by a list file {"scenes": ["scenes/match.json", ...]}, in order.
  // Throws AssetError for a bad list file (the scene files themselves are read when loaded).
  std::vector<int> AddFromListFile(SceneManager& manager, const std::string& listPath) const;

 private:
  std::shared_ptr<AssetSource> source_;
  const TypeRegistry* registry_;
};

}  // namespace platform
