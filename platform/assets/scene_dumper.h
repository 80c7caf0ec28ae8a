#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace platform {

class DataAsset;
class Scene;
class SceneObject;
class TypeRegistry;

// Writes scenes, object trees and data assets in the file format the asset library reads, so a
// dump loads back to the same fields. Used for saving, debugging and round-trip tests.
// Throws std::runtime_error for what a file cannot express: a component of an unregistered type,
// a reference leaving the dumped trees or to an object whose path is ambiguous, an asset or
// template made in code.
class SceneDumper {
 public:
  SceneDumper();
  explicit SceneDumper(const TypeRegistry& registry) : registry_(registry) {}

  // {"objects": [...]} with every live root of the scene.
  nlohmann::ordered_json DumpScene(const Scene& scene) const;
  // One object tree, as a template file.
  nlohmann::ordered_json DumpObject(SceneObject& root) const;
  // {"type": ..., "fields": {...}}.
  nlohmann::ordered_json DumpAsset(DataAsset& asset) const;

 private:
  nlohmann::ordered_json DumpTrees(const std::vector<SceneObject*>& roots) const;
  nlohmann::ordered_json DumpTree(SceneObject& object, const std::vector<SceneObject*>& roots) const;

  const TypeRegistry& registry_;
};

}  // namespace platform
