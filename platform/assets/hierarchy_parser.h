#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/assets/hierarchy_prototype.h"
#include "platform/assets/json_field_reader.h"

namespace platform {

class AssetLibrary;
class Component;

// Turns the object trees of one scene or template file into a checked HierarchyPrototype.
// Object format: {name, tag, layer, active, position, rotation, scale, components, children};
// a component is {type, enabled, fields}. References name objects by path ("Board/Tiles", from a
// root of the same file) and are resolved once the whole file is read.
class HierarchyParser {
 public:
  HierarchyParser(AssetLibrary& library, const std::string& file);
  ~HierarchyParser();

  void ParseObject(const nlohmann::json& node, const std::string& location) { ParseObject(node, location, -1, 0); }
  // Resolves references and bindings; throws AssetError for a dangling or ill-fitting one.
  HierarchyPrototype Finish();

 private:
  void ParseObject(const nlohmann::json& node, const std::string& location, int32_t parent, size_t depth);
  void ParseComponent(const nlohmann::json& node, const std::string& location);
  // A position or scale: three numbers within AssetLimits::kMaxCoordinate.
  void ReadCoordinates(const nlohmann::json& node, Vec3& value, const std::string& location) const;
  // Objects by parent and name, so each step of a path is one look-up however big the file.
  struct Children {
    int32_t first = -1;  // the first object of that name under that parent
    int count = 0;
  };
  static std::string ChildKey(int32_t parent, std::string_view name);
  void IndexChildren();
  // Index of the object at `path`; throws AssetError (at `location`) when there is none or more than one.
  int32_t Resolve(const std::string& path, const std::string& location) const;
  bool HasComponent(int32_t object, RefSlot::Matcher matcher) const;
  std::string TypeLabel(std::type_index type, const char* fallback) const;

  AssetLibrary& library_;
  const std::string& file_;
  HierarchyPrototype prototype_;
  std::vector<std::unique_ptr<Component>> instances_;  // one per component entry, for checks
  std::vector<JsonFieldReader::PendingRef> refs_;
  std::vector<JsonFieldReader::PendingBinding> bindings_;
  std::unordered_map<std::string, Children> children_;
};

}  // namespace platform
