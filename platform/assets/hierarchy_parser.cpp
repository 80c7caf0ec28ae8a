/*
 * Turns JSON object trees into flat arrays of objects, components and field values linked by
 * index. ParseObject appends an object, reads its components and recurses into its children;
 * ParseComponent has a JsonFieldReader put values on the tape and queue references and event
 * bindings. Those may name objects that come later in the file, so Finish resolves them after the
 * last ParseObject call. Component instances kept beside their entries let it check that a target
 * has the required type. Finish moves the prototype out, so a parser serves for one result.
 */
#include "platform/assets/hierarchy_parser.h"

#include <cmath>

#include "platform/assets/asset_error.h"
#include "platform/assets/asset_limits.h"
#include "platform/assets/asset_library.h"
#include "platform/assets/type_registry.h"
#include "platform/scene/layers.h"

namespace platform {
namespace {

using nlohmann::json;

// Hierarchies deeper than this are refused (keeps hostile files from exhausting the stack).
constexpr size_t kMaxHierarchyDepth = 128;

}  // namespace

// Both arguments are kept as references and must outlive the parser; a temporary string passed as
// file would dangle once this call ends.
HierarchyParser::HierarchyParser(AssetLibrary& library, const std::string& file) : library_(library), file_(file) {}

// The header forward-declares Component, and destroying the unique_ptrs in instances_ needs the
// full type.
HierarchyParser::~HierarchyParser() = default;

void HierarchyParser::ParseObject(const json& node, const std::string& location, int32_t parent, size_t depth) {
  // Roots have depth 0, so 128 levels pass and an object at depth 128 is refused before anything
  // is appended for it.
  if (depth >= kMaxHierarchyDepth) {
    throw AssetError(file_, location, "objects nested more than " + std::to_string(kMaxHierarchyDepth) + " deep");
  }
  if (!node.is_object()) throw AssetError(file_, location, "expected an object");
  const int32_t index = static_cast<int32_t>(prototype_.Objects().size());
  prototype_.Objects().emplace_back();
  // The entry is looked up by index at each use: parsing children appends to the same vector and
  // may reallocate it, which would leave a stored reference dangling.
  auto entry = [&]() -> HierarchyPrototype::ObjectEntry& { return prototype_.Objects()[static_cast<size_t>(index)]; };
  entry().parent = parent;
  entry().firstComponent = static_cast<uint32_t>(prototype_.Components().size());

  bool named = false;
  // Both arrays are just remembered in the loop and parsed after it, so the order of keys in the
  // file has no effect and an object's own components come before those of its children.
  const json* components = nullptr;
  const json* children = nullptr;
  for (auto item = node.begin(); item != node.end(); ++item) {
    const std::string& key = item.key();
    const std::string at = JsonFieldReader::Child(location, key);
    if (key == "name") {
      entry().name = JsonFieldReader::ReadString(*item, file_, at);
      named = true;
    } else if (key == "tag") {
      entry().tag = JsonFieldReader::ReadString(*item, file_, at);
    } else if (key == "layer") {
      const std::string layer = JsonFieldReader::ReadString(*item, file_, at);
      entry().layer = Layers::NameToLayer(layer);
      if (entry().layer < 0) throw AssetError(file_, at, "unknown layer '" + layer + "'");
    } else if (key == "active") {
      entry().active = JsonFieldReader::ReadBool(*item, file_, at);
    } else if (key == "position") {
      ReadCoordinates(*item, entry().position, at);
    } else if (key == "rotation") {
      Vec3 degrees{0.0f};
      JsonFieldReader::ReadFloats(*item, &degrees.x, 3, 0, file_, at);
      entry().rotation = math::FromEulerDegrees(degrees);
    } else if (key == "scale") {
      ReadCoordinates(*item, entry().scale, at);
    } else if (key == "components") {
      if (!item->is_array()) throw AssetError(file_, at, "expected an array of components");
      components = &*item;
    } else if (key == "children") {
      if (!item->is_array()) throw AssetError(file_, at, "expected an array of objects");
      children = &*item;
    } else {
      throw AssetError(file_, at, "unknown object field '" + key + "'");
    }
  }
  if (!named) throw AssetError(file_, location, "object has no name");
  if (components) {
    const std::string at = JsonFieldReader::Child(location, "components");
    for (size_t i = 0; i < components->size(); ++i) {
      ParseComponent((*components)[i], JsonFieldReader::Child(at, std::to_string(i)));
    }
  }
  // Counted before the children add theirs, so the range covers this object's own components. With
  // 3 entries present beforehand and 2 read here, it starts at 3 and has count 2.
  entry().componentCount = static_cast<uint32_t>(prototype_.Components().size()) - entry().firstComponent;
  if (children) {
    const std::string at = JsonFieldReader::Child(location, "children");
    for (size_t i = 0; i < children->size(); ++i) {
      ParseObject((*children)[i], JsonFieldReader::Child(at, std::to_string(i)), index, depth + 1);
    }
  }
}

// ReadFloats has already refused non-finite numbers, so comparing the magnitude is enough here.
// The limit itself is accepted, and the error points at the offending axis, 0 to 2.
void HierarchyParser::ReadCoordinates(const json& node, Vec3& value, const std::string& location) const {
  JsonFieldReader::ReadFloats(node, &value.x, 3, 0, file_, location);
  for (int axis = 0; axis < 3; ++axis) {
    // Far beyond any board; such values only overflow the physics and the renderer later.
    if (std::fabs(value[axis]) > AssetLimits::kMaxCoordinate) {
      throw AssetError(file_, JsonFieldReader::Child(location, std::to_string(axis)),
                       "coordinate beyond +-" + std::to_string(static_cast<int>(AssetLimits::kMaxCoordinate)));
    }
  }
}

void HierarchyParser::ParseComponent(const json& node, const std::string& location) {
  if (!node.is_object()) throw AssetError(file_, location, "expected a component {type, enabled, fields}");
  std::string typeName;
  bool typed = false;
  bool enabled = true;
  const json* fields = nullptr;
  for (auto item = node.begin(); item != node.end(); ++item) {
    const std::string at = JsonFieldReader::Child(location, item.key());
    if (item.key() == "type") {
      typeName = JsonFieldReader::ReadString(*item, file_, at);
      typed = true;
    } else if (item.key() == "enabled") {
      enabled = JsonFieldReader::ReadBool(*item, file_, at);
    } else if (item.key() == "fields") {
      fields = &*item;
    } else {
      throw AssetError(file_, at, "unknown component entry '" + item.key() + "' (fields go under \"fields\")");
    }
  }
  if (!typed) throw AssetError(file_, location, "component has no type");
  const ComponentType* type = library_.Registry().FindComponentType(typeName);
  if (!type) throw AssetError(file_, JsonFieldReader::Child(location, "type"), "unknown component type '" + typeName + "'");

  // A real instance is needed: its Fields() says which fields to read, and its initial values
  // stand in for those the file leaves out.
  std::unique_ptr<Component> instance = type->create();
  HierarchyPrototype::ComponentEntry entry;
  entry.type = type;
  entry.enabled = enabled;
  // Taken before the reader runs, because the component's first value lands at the current end of
  // the tape.
  entry.firstValue = static_cast<uint32_t>(prototype_.Tape().values.size());
  JsonFieldReader reader(library_, file_, {&prototype_.Tape(), &refs_, &bindings_});
  reader.Read(*instance, fields, JsonFieldReader::Child(location, "fields"));
  prototype_.Components().push_back(entry);
  // Pushed together with the entry, so instances_[c] belongs to Components()[c]; HasComponent and
  // Finish index both with the same number.
  instances_.push_back(std::move(instance));
}

// Object "Tiles" under entry 3 gets the key "3/Tiles", and a root "Board" gets "-1/Board". The
// number ends at the first slash, so two different parents cannot produce the same key.
std::string HierarchyParser::ChildKey(int32_t parent, std::string_view name) {
  std::string key = std::to_string(parent);
  key += '/';
  key += name;
  return key;
}

void HierarchyParser::IndexChildren() {
  children_.clear();
  const auto& objects = prototype_.Objects();
  for (size_t i = 0; i < objects.size(); ++i) {
    // Siblings may share a name: the first one sets the index and later ones just raise the count,
    // which Resolve reports as ambiguous if a path uses that name.
    auto [slot, added] = children_.try_emplace(ChildKey(objects[i].parent, objects[i].name), Children{});
    if (added) slot->second.first = static_cast<int32_t>(i);
    ++slot->second.count;
  }
}

// Walks the path one name at a time, starting at -1, the parent of roots. "Board/Tiles" looks up
// "Board" under -1, then "Tiles" under the index found; start then becomes 12, past the length of
// 11, and the loop ends. An empty segment, as after a trailing slash, is looked up as an object
// with an empty name. IndexChildren must have run first.
int32_t HierarchyParser::Resolve(const std::string& path, const std::string& location) const {
  int32_t current = -1;
  std::string walked;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string segment = path.substr(start, end - start);
    const auto found = children_.find(ChildKey(current, segment));
    const int matches = found == children_.end() ? 0 : found->second.count;
    const std::string under = walked.empty() ? std::string("at the top of the file") : "under '" + walked + "'";
    if (matches == 0) throw AssetError(file_, location, "dangling reference '" + path + "': no object '" + segment + "' " + under);
    if (matches > 1) {
      throw AssetError(file_, location, "ambiguous reference '" + path + "': " + std::to_string(matches) +
                                            " objects named '" + segment + "' " + under);
    }
    walked += (walked.empty() ? "" : "/") + segment;
    current = found->second.first;
    start = end + 1;
  }
  return current;
}

// A matcher that accepts null stands for the object itself or its transform, which need no
// component entry. Other matchers are tried on the instances in the object's own range, so
// components of children do not count.
bool HierarchyParser::HasComponent(int32_t object, RefSlot::Matcher matcher) const {
  if (matcher(nullptr)) return true;
  const auto& entry = prototype_.Objects()[static_cast<size_t>(object)];
  for (uint32_t c = entry.firstComponent; c < entry.firstComponent + entry.componentCount; ++c) {
    if (matcher(instances_[c].get())) return true;
  }
  return false;
}

std::string HierarchyParser::TypeLabel(std::type_index type, const char* fallback) const {
  if (const ComponentType* registered = library_.Registry().FindComponentType(type)) return registered->name;
  return fallback;
}

HierarchyPrototype HierarchyParser::Finish() {
  FieldTape& tape = prototype_.Tape();
  // The index is built once here, since Resolve depends on it and the set of objects is now final.
  IndexChildren();
  for (const JsonFieldReader::PendingRef& ref : refs_) {
    const int32_t object = Resolve(ref.path, ref.location);
    if (!HasComponent(object, ref.matcher)) {
      throw AssetError(file_, ref.location, "'" + ref.path + "' has no " + TypeLabel(ref.type, ref.type.name()));
    }
    // Overwrites the empty RefValue the reader left at this position, so the tape keeps its length
    // and order.
    tape.values[ref.tapeIndex] = FieldTape::RefValue{object};
  }
  for (const JsonFieldReader::PendingBinding& pending : bindings_) {
    FieldTape::Listener& listener = tape.listeners[pending.listener];
    const std::string at = JsonFieldReader::Child(pending.location, "target");
    listener.object = Resolve(listener.binding.target, at);
    const auto& entry = prototype_.Objects()[static_cast<size_t>(listener.object)];
    bool found = false;
    for (uint32_t c = entry.firstComponent; c < entry.firstComponent + entry.componentCount && !found; ++c) {
      // The component type was found by name while reading; whether the target object carries such
      // a component can be checked only now.
      found = listener.type->matches(*instances_[c]);
    }
    if (!found) {
      throw AssetError(file_, at, "'" + listener.binding.target + "' has no " + listener.binding.component);
    }
  }
  // The instances served the checks above and are not part of the result, which holds types and
  // values.
  instances_.clear();
  refs_.clear();
  bindings_.clear();
  children_.clear();
  return std::move(prototype_);
}

}  // namespace platform
