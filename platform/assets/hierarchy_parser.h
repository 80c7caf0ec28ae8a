#pragma once

#include <nlohmann/json.hpp>

#include <deque>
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
//
// In a scene, an object may instead instance a template file: {template, name, tag, layer, active,
// position, rotation, scale, overrides}, each key but `template` optional and replacing the
// template root's own; an override is {object, component, enabled, fields} and changes the fields
// of one component of the template's object at `object` (a path below the template's root, ""
// or left out for the root itself). Paths written in the template resolve inside the instance;
// paths written in an override resolve in the scene.
class HierarchyParser {
 public:
  // Instance entries are taken only where `instances` is true (scene files).
  HierarchyParser(AssetLibrary& library, const std::string& file, bool instances = false);
  ~HierarchyParser();

  void ParseObject(const nlohmann::json& node, const std::string& location) { ParseObject(node, location, -1, 0, {}); }
  // Resolves references and bindings; throws AssetError for a dangling or ill-fitting one.
  HierarchyPrototype Finish();

 private:
  // Where references resolve: from the top of a file, or (for a template's content) from the
  // root an instance made of it, whose first path segment is the template root's own name.
  struct Scope {
    int32_t root = -1;
    std::string rootName;
    std::string file;
  };
  struct Override {
    std::string object;  // path below the template's root
    std::string component;
    const nlohmann::json* fields = nullptr;
    const nlohmann::json* enabled = nullptr;
    std::string location;
    bool used = false;
  };
  struct Instance {
    std::string templatePath;
    uint32_t outerScope = 0;  // where the instance entry and its overrides were written
    std::vector<Override> overrides;
    std::vector<std::string> seen;  // paths of the template's objects, as they were read
  };
  // What an object being read belongs to: the file and scope it was written in, and when it is
  // part of a template being instanced, that instance and the object's path below its root.
  struct Origin {
    uint32_t scope = 0;
    Instance* instance = nullptr;
    std::string path;
  };

  void ParseObject(const nlohmann::json& node, const std::string& location, int32_t parent, size_t depth,
                   const Origin& origin);
  void ParseInstance(const nlohmann::json& node, const std::string& location, int32_t parent, size_t depth,
                     uint32_t scope);
  void ReadOverrides(const nlohmann::json& node, const std::string& location, Instance& instance) const;
  // Sets the instance root's own values (name, position ...) from the instance entry.
  void ApplyRootValues(const nlohmann::json& node, const std::string& location, int32_t root, const std::string& file);
  void CheckOverridesUsed(const Instance& instance) const;
  void ParseComponent(const nlohmann::json& node, const std::string& location, const Origin& origin,
                      Override* override);
  // The instance's override for component `type` of the object at `origin`; throws when the
  // object has several of that type, since the override could not tell them apart.
  Override* FindOverride(const Origin& origin, const std::string& type, int sameType) const;
  // `location` is the object's; errors name the key below it.
  bool SetObjectValue(HierarchyPrototype::ObjectEntry& entry, const std::string& key, const nlohmann::json& value,
                      const std::string& file, const std::string& location) const;
  // A position or scale (`key` of the object at `objectLocation`): three numbers within
  // AssetLimits::kMaxCoordinate.
  void ReadCoordinates(const nlohmann::json& node, Vec3& value, const std::string& file,
                       const std::string& objectLocation, const std::string& key) const;
  // Objects by parent and name, so each step of a path is one look-up however big the file.
  struct Children {
    int32_t first = -1;  // the first object of that name under that parent
    int count = 0;
  };
  static std::string ChildKey(int32_t parent, std::string_view name);
  void IndexChildren();
  // Index of the object at `path` written in `scope`; throws AssetError (at `location`) when there
  // is none or more than one.
  int32_t Resolve(const std::string& path, const std::string& location, uint32_t scope) const;
  // The path from the top of this file to `object`.
  std::string PathOf(int32_t object) const;
  bool HasComponent(int32_t object, RefSlot::Matcher matcher) const;
  std::string TypeLabel(std::type_index type, const char* fallback) const;

  AssetLibrary& library_;
  bool instancesAllowed_;
  HierarchyPrototype prototype_;
  std::vector<std::unique_ptr<Component>> instances_;  // one per component entry, for checks
  std::vector<JsonFieldReader::PendingRef> refs_;
  std::vector<JsonFieldReader::PendingBinding> bindings_;
  std::deque<Scope> scopes_;  // a deque: readers hold pointers to the files named here
  std::unordered_map<std::string, Children> children_;
};

}  // namespace platform
