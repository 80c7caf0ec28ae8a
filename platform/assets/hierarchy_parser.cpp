/*
 * Turns parsed JSON object trees into a flat HierarchyPrototype: objects and components sit in
 * index-linked lists and field values go onto one tape. Parsing walks each tree parent first; a
 * node that instances a template switches to the template's document, with its overrides matched
 * by object path and component type along the way. Object references and event targets are
 * collected as pending entries, because they may name objects that come later in the file.
 * Finish() must therefore run after all the parsing: it resolves those entries, checks that the
 * targets carry fitting components, and hands the prototype over. Scopes record which file a value
 * was written in, which decides both the file named in an error and where its reference paths
 * start.
 */
#include "platform/assets/hierarchy_parser.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/asset_error.h"
#include "platform/assets/asset_limits.h"
#include "platform/assets/asset_library.h"
#include "platform/assets/strict_json_parser.h"
#include "platform/assets/type_registry.h"
#include "platform/scene/layers.h"

namespace platform {
namespace {

using nlohmann::json;

// Hierarchies deeper than this are refused (keeps hostile files from exhausting the stack).
constexpr size_t kMaxHierarchyDepth = 128;

// The path below an instance root of `child` (an object node) under the object at `parent`.
std::string ChildPath(const std::string& parent, const json& child) {
  // A child that is no object, or has no string name, yields an empty step here; ParseObject then
  // reports the real mistake with its location. The template root itself has the empty path, so
  // its child "Arm" is "Arm", and that child's child "Hand" is "Arm/Hand".
  const auto name = child.is_object() ? child.find("name") : child.end();
  const std::string own = name != child.end() && name->is_string() ? name->get<std::string>() : std::string();
  return parent.empty() ? own : parent + "/" + own;
}

// "the root of templates/x.json" or "object 'Record' of templates/x.json", for messages.
std::string ObjectLabel(const std::string& path, const std::string& file) {
  return path.empty() ? "the root of " + file : "object '" + path + "' of " + file;
}

}  // namespace

HierarchyParser::HierarchyParser(AssetLibrary& library, const std::string& file, bool instances)
    : library_(library), instancesAllowed_(instances) {
  // Scope 0 is the file itself. Its root of -1 makes Resolve start among the top-level objects,
  // whose parent is also -1.
  scopes_.push_back({-1, {}, file});
}

HierarchyParser::~HierarchyParser() = default;

// Shared by ParseObject and ApplyRootValues, so a plain object and a template instance accept the
// same keys with the same checks. Returns false, leaving the entry untouched, for a key it does
// not handle; the caller decides whether that key has another meaning or is an error. A bad value
// throws.
bool HierarchyParser::SetObjectValue(HierarchyPrototype::ObjectEntry& entry, const std::string& key, const json& value,
                                     const std::string& file, const std::string& location) const {
  // The value's pointer is spelled out only for a value that is refused.
  const auto at = [&] { return JsonFieldReader::Child(location, key); };
  const auto text = [&]() -> std::string {
    return value.is_string() ? value.get_ref<const std::string&>() : JsonFieldReader::ReadString(value, file, at());
  };
  if (key == "name") {
    entry.name = text();
  } else if (key == "tag") {
    entry.tag = text();
  } else if (key == "layer") {
    const std::string layer = text();
    entry.layer = Layers::NameToLayer(layer);
    if (entry.layer < 0) throw AssetError(file, at(), "unknown layer '" + layer + "'");
  } else if (key == "active") {
    entry.active = value.is_boolean() ? value.get<bool>() : JsonFieldReader::ReadBool(value, file, at());
  } else if (key == "position") {
    ReadCoordinates(value, entry.position, file, location, key);
  } else if (key == "rotation") {
    // Files give Euler angles in degrees, while the entry holds a quaternion, so the numbers are
    // read into a temporary first. TryFloats is tried without a location; ReadFloats runs with one
    // when that fails, so the location string is built just on that path.
    Vec3 degrees{0.0f};
    if (!JsonFieldReader::TryFloats(value, &degrees.x, 3, 0)) JsonFieldReader::ReadFloats(value, &degrees.x, 3, 0, file, at());
    entry.rotation = math::FromEulerDegrees(degrees);
  } else if (key == "scale") {
    ReadCoordinates(value, entry.scale, file, location, key);
  } else {
    return false;
  }
  return true;
}

// Appends the object, then its components, then its children, so a parent's index is lower than
// those of its descendants. `parent` is an index into the prototype's objects, or -1 at the top.
// `origin` tells which scope the node was written in and, inside a template, which instance it
// belongs to and its path below that instance's root.
void HierarchyParser::ParseObject(const json& node, const std::string& location, int32_t parent, size_t depth,
                                  const Origin& origin) {
  const std::string& file = scopes_[origin.scope].file;
  if (depth >= kMaxHierarchyDepth) {
    throw AssetError(file, location, "objects nested more than " + std::to_string(kMaxHierarchyDepth) + " deep");
  }
  if (!node.is_object()) throw AssetError(file, location, "expected an object");
  // A non-null origin.instance means this node already comes from a template, so a further
  // "template" key there is nesting and is refused. This also stops templates from instancing each
  // other in a cycle.
  if (node.contains("template")) {
    if (!instancesAllowed_ || origin.instance) {
      throw AssetError(file, JsonFieldReader::Child(location, "template"),
                       "only scene objects can instance a template; a template cannot instance another");
    }
    ParseInstance(node, location, parent, depth, origin.scope);
    return;
  }
  // Recorded even for an object without components, so that CheckOverridesUsed can tell a wrong
  // object path from a missing component.
  if (origin.instance) origin.instance->seen.push_back(origin.path);
  const int32_t index = static_cast<int32_t>(prototype_.Objects().size());
  prototype_.Objects().emplace_back();
  // Looks the entry up by index at each use instead of holding a reference, since the recursion
  // for children appends to the same list and may move its elements.
  auto entry = [&]() -> HierarchyPrototype::ObjectEntry& { return prototype_.Objects()[static_cast<size_t>(index)]; };
  entry().parent = parent;
  entry().firstComponent = static_cast<uint32_t>(prototype_.Components().size());

  bool named = false;
  const json* components = nullptr;
  const json* children = nullptr;
  // Components and children are just remembered here and parsed after the loop. The order of keys
  // in the file thus does not matter, and a missing name is reported before any nested part is
  // read.
  for (auto item = node.begin(); item != node.end(); ++item) {
    const std::string& key = item.key();
    const auto at = [&] { return JsonFieldReader::Child(location, key); };
    if (SetObjectValue(entry(), key, *item, file, location)) {
      named = named || key == "name";
    } else if (key == "components") {
      if (!item->is_array()) throw AssetError(file, at(), "expected an array of components");
      components = &*item;
    } else if (key == "children") {
      if (!item->is_array()) throw AssetError(file, at(), "expected an array of objects");
      children = &*item;
    } else {
      throw AssetError(file, at(), "unknown object field '" + key + "'");
    }
  }
  if (!named) throw AssetError(file, location, "object has no name");
  if (components) {
    const std::string at = JsonFieldReader::Child(location, "components");
    for (size_t i = 0; i < components->size(); ++i) {
      const json& component = (*components)[i];
      Override* override = nullptr;
      if (origin.instance && component.is_object() && component.contains("type") && component["type"].is_string()) {
        const std::string type = component["type"].get<std::string>();
        // Counts the components of this type on the object, because an override names its target
        // by type alone. FindOverride refuses the match when the count is above one.
        const int sameType = static_cast<int>(std::count_if(components->begin(), components->end(), [&](const json& c) {
          return c.is_object() && c.value("type", json()) == type;
        }));
        override = FindOverride(origin, type, sameType);
      }
      ParseComponent(component, JsonFieldReader::Child(at, std::to_string(i)), origin, override);
    }
  }
  // Must be taken before the children are parsed, as they append their components to the same
  // list. With firstComponent 4 and 7 components now in the list, the object owns 4, 5 and 6, a
  // count of 3.
  entry().componentCount = static_cast<uint32_t>(prototype_.Components().size()) - entry().firstComponent;
  if (children) {
    const std::string at = JsonFieldReader::Child(location, "children");
    for (size_t i = 0; i < children->size(); ++i) {
      const json& child = (*children)[i];
      // The path is needed for matching overrides, so outside an instance it stays empty and no
      // string is built.
      Origin below{origin.scope, origin.instance, origin.instance ? ChildPath(origin.path, child) : std::string()};
      ParseObject(child, JsonFieldReader::Child(at, std::to_string(i)), index, depth + 1, below);
    }
  }
}

// Expands the template in place: its root becomes an ordinary object under `parent`, at the same
// depth as the node that instances it, so the depth limit counts straight through the template.
void HierarchyParser::ParseInstance(const json& node, const std::string& location, int32_t parent, size_t depth,
                                    uint32_t scope) {
  // A copy, not a reference: scopes_ grows below, which may move its entries, and the name is
  // still needed afterwards by ApplyRootValues.
  const std::string file = scopes_[scope].file;
  const std::string at = JsonFieldReader::Child(location, "template");
  std::string path;
  std::string error;
  if (!NormalizeAssetPath(JsonFieldReader::ReadString(node["template"], file, at), path, error)) {
    throw AssetError(file, at, error);
  }
  std::shared_ptr<const json> document;
  try {
    document = library_.TemplateDocument(path);
  } catch (const AssetError& failure) {
    // A failure inside the template is passed on with the place that named the template added to
    // it.
    throw failure.ReferencedFrom(file, at);
  }
  Instance instance;
  instance.templatePath = path;
  instance.outerScope = scope;
  // Has to come before ParseObject, which looks the overrides up while it walks the template.
  if (const auto overrides = node.find("overrides"); overrides != node.end()) {
    ReadOverrides(*overrides, JsonFieldReader::Child(location, "overrides"), instance);
  }
  // ParseObject appends the template's root before anything below it, so the current size is the
  // index the root will get.
  const int32_t root = static_cast<int32_t>(prototype_.Objects().size());
  // The template was read and checked on its own, so its root has a name.
  scopes_.push_back({root, document->at("name").get<std::string>(), path});
  const uint32_t inner = static_cast<uint32_t>(scopes_.size() - 1);
  ParseObject(*document, "", parent, depth, Origin{inner, &instance, {}});
  // Runs after the template is parsed so that the instance's own values replace the template's. It
  // may rename the root, for example from "Tile" to "Tile 3"; the scope keeps "Tile", so paths
  // written inside the template still resolve.
  ApplyRootValues(node, location, root, file);
  CheckOverridesUsed(instance);
}

// Expects the template's objects to be in the prototype already. "components" and "children" on an
// instance node end in the error below, because SetObjectValue handles neither.
void HierarchyParser::ApplyRootValues(const json& node, const std::string& location, int32_t root,
                                      const std::string& file) {
  HierarchyPrototype::ObjectEntry& entry = prototype_.Objects()[static_cast<size_t>(root)];
  for (auto item = node.begin(); item != node.end(); ++item) {
    const std::string& key = item.key();
    if (key == "template" || key == "overrides") continue;
    if (!SetObjectValue(entry, key, *item, file, location)) {
      throw AssetError(file, JsonFieldReader::Child(location, key),
                       "unknown instance field '" + key + "' (an instance changes its template through \"overrides\")");
    }
  }
}

// Stores pointers into `node` for the "enabled" and "fields" values, so the JSON must outlive the
// instance record. An entry without "object" keeps the empty path, which means the template's
// root; "component" is required.
void HierarchyParser::ReadOverrides(const json& node, const std::string& location, Instance& instance) const {
  const std::string& file = scopes_[instance.outerScope].file;
  if (!node.is_array()) throw AssetError(file, location, "expected an array of overrides");
  for (size_t i = 0; i < node.size(); ++i) {
    const json& entry = node[i];
    Override override;
    override.location = JsonFieldReader::Child(location, std::to_string(i));
    if (!entry.is_object()) throw AssetError(file, override.location, "expected an override {object, component, fields}");
    bool typed = false;
    for (auto item = entry.begin(); item != entry.end(); ++item) {
      const std::string at = JsonFieldReader::Child(override.location, item.key());
      if (item.key() == "object") {
        override.object = JsonFieldReader::ReadString(*item, file, at);
      } else if (item.key() == "component") {
        override.component = JsonFieldReader::ReadString(*item, file, at);
        typed = true;
      } else if (item.key() == "enabled") {
        // The result is dropped on purpose: the call rejects a value that is no boolean while its
        // location is at hand, so ParseComponent can later call get<bool>() on it directly.
        JsonFieldReader::ReadBool(*item, file, at);
        override.enabled = &*item;
      } else if (item.key() == "fields") {
        if (!item->is_object()) throw AssetError(file, at, "expected an object of fields");
        override.fields = &*item;
      } else {
        throw AssetError(file, at, "unknown override entry '" + item.key() + "'");
      }
    }
    if (!typed) throw AssetError(file, override.location, "override names no component");
    // FindOverride returns the first match, so a second override of the same object and component
    // would go unapplied. Refusing it here gives a clearer message than CheckOverridesUsed could.
    for (const Override& earlier : instance.overrides) {
      if (earlier.object == override.object && earlier.component == override.component) {
        throw AssetError(file, override.location, "a second override of " + override.component + " on " +
                                                      ObjectLabel(override.object, instance.templatePath));
      }
    }
    instance.overrides.push_back(std::move(override));
  }
}

// Returns a pointer into the instance's override list, which is complete before the template is
// walked and does not grow during it. Returns null when nothing targets this component. `sameType`
// is the number of components of that type on the object, this one included.
HierarchyParser::Override* HierarchyParser::FindOverride(const Origin& origin, const std::string& type,
                                                         int sameType) const {
  for (Override& override : origin.instance->overrides) {
    if (override.object != origin.path || override.component != type) continue;
    // The error names the outer file, because that is where the override was written, not the
    // template.
    if (sameType > 1) {
      throw AssetError(scopes_[origin.instance->outerScope].file, JsonFieldReader::Child(override.location, "component"),
                       ObjectLabel(origin.path, origin.instance->templatePath) + " has " + std::to_string(sameType) +
                           " " + type + " components; an override cannot tell them apart");
    }
    return &override;
  }
  return nullptr;
}

// Call it once the whole template has been walked; before that, an override for a later object
// would look unused. ParseComponent sets `used` when it applies one. An override left over is an
// error, so a misspelt path or a renamed object shows up at load.
void HierarchyParser::CheckOverridesUsed(const Instance& instance) const {
  const std::string& file = scopes_[instance.outerScope].file;
  for (const Override& override : instance.overrides) {
    if (override.used) continue;
    const bool objectFound =
        std::find(instance.seen.begin(), instance.seen.end(), override.object) != instance.seen.end();
    if (!objectFound) {
      throw AssetError(file, JsonFieldReader::Child(override.location, "object"),
                       instance.templatePath + " has no object '" + override.object + "'");
    }
    throw AssetError(file, JsonFieldReader::Child(override.location, "component"),
                     ObjectLabel(override.object, instance.templatePath) + " has no " + override.component +
                         " component");
  }
}

void HierarchyParser::ReadCoordinates(const json& node, Vec3& value, const std::string& file,
                                      const std::string& objectLocation, const std::string& key) const {
  // Far beyond any board; such values only overflow the physics and the renderer later.
  const auto fits = [&] {
    return std::fabs(value.x) <= AssetLimits::kMaxCoordinate && std::fabs(value.y) <= AssetLimits::kMaxCoordinate &&
           std::fabs(value.z) <= AssetLimits::kMaxCoordinate;
  };
  // The quick path takes well-formed values within range. Anything else falls through and is read
  // again with its location: ReadFloats reports a malformed value, and the loop finds the axis
  // that is too large. For [0, y, 0] with y beyond the limit, the error points at element 1.
  if (JsonFieldReader::TryFloats(node, &value.x, 3, 0) && fits()) return;
  const std::string location = JsonFieldReader::Child(objectLocation, key);
  JsonFieldReader::ReadFloats(node, &value.x, 3, 0, file, location);
  for (int axis = 0; axis < 3; ++axis) {
    if (std::fabs(value[axis]) > AssetLimits::kMaxCoordinate) {
      throw AssetError(file, JsonFieldReader::Child(location, std::to_string(axis)),
                       "coordinate beyond +-" + std::to_string(static_cast<int>(AssetLimits::kMaxCoordinate)));
    }
  }
}

// Reads one component into a prototype entry plus a run of tape values. `override` is null unless
// the instance changes this component; its values are then layered over those from the template.
void HierarchyParser::ParseComponent(const json& node, const std::string& location, const Origin& origin,
                                     Override* override) {
  const std::string& file = scopes_[origin.scope].file;
  if (!node.is_object()) throw AssetError(file, location, "expected a component {type, enabled, fields}");
  std::string typeName;
  bool typed = false;
  bool enabled = true;
  const json* fields = nullptr;
  for (auto item = node.begin(); item != node.end(); ++item) {
    const auto at = [&] { return JsonFieldReader::Child(location, item.key()); };
    if (item.key() == "type") {
      typeName = item->is_string() ? item->get_ref<const std::string&>() : JsonFieldReader::ReadString(*item, file, at());
      typed = true;
    } else if (item.key() == "enabled") {
      enabled = item->is_boolean() ? item->get<bool>() : JsonFieldReader::ReadBool(*item, file, at());
    } else if (item.key() == "fields") {
      fields = &*item;
    } else {
      throw AssetError(file, at(), "unknown component entry '" + item.key() + "' (fields go under \"fields\")");
    }
  }
  if (!typed) throw AssetError(file, location, "component has no type");
  const ComponentType* type = library_.Registry().FindComponentType(typeName);
  if (!type) throw AssetError(file, JsonFieldReader::Child(location, "type"), "unknown component type '" + typeName + "'");

  // A real component is created because its own Fields() determines which fields exist and in what
  // order they go onto the tape. It is kept until Finish(), which tests it against the types that
  // references and event targets ask for.
  std::unique_ptr<Component> instance = type->create();
  HierarchyPrototype::ComponentEntry entry;
  entry.type = type;
  entry.enabled = enabled;
  // Taken before the reader runs, so it marks where this component's values start on the tape.
  entry.firstValue = static_cast<uint32_t>(prototype_.Tape().values.size());
  JsonFieldReader reader(library_, file, {&prototype_.Tape(), &refs_, &bindings_});
  // Each layer carries its own file and scope. A reference in the template's fields starts at the
  // template's root, while one in an override starts from the outer file, even though both set
  // fields of the same component.
  const JsonFieldReader::Layer base{fields, JsonFieldReader::Child(location, "fields"), &file, origin.scope};
  JsonFieldReader::Layer over;
  if (override) {
    override->used = true;
    const uint32_t outer = origin.instance->outerScope;
    // Replaces the template's flag just when the override gives one; otherwise the component keeps
    // its own setting, or true by default.
    if (override->enabled) entry.enabled = override->enabled->get<bool>();
    over = {override->fields, JsonFieldReader::Child(override->location, "fields"), &scopes_[outer].file, outer};
  }
  reader.Read(*instance, base, over);
  // Both lists grow together, so an index into Components() also finds the matching instance.
  // HasComponent and Finish() rely on this.
  prototype_.Components().push_back(entry);
  instances_.push_back(std::move(instance));
}

// Builds a lookup key from parent index and name: parent 3 and "Arm" give "3/Arm", and a top-level
// "Board" gives "-1/Board". The number holds no slash, so the first slash ends it and two
// different pairs cannot share a key.
std::string HierarchyParser::ChildKey(int32_t parent, std::string_view name) {
  std::string key = std::to_string(parent);
  key += '/';
  key += name;
  return key;
}

// Built from the final names, after instances have renamed their roots. Siblings with equal names
// are allowed: the first index is kept and the count raised, and Resolve complains just when a
// path goes through such a name.
void HierarchyParser::IndexChildren() {
  children_.clear();
  const auto& objects = prototype_.Objects();
  for (size_t i = 0; i < objects.size(); ++i) {
    auto [slot, added] = children_.try_emplace(ChildKey(objects[i].parent, objects[i].name), Children{});
    if (added) slot->second.first = static_cast<int32_t>(i);
    ++slot->second.count;
  }
}

// Follows a slash-separated path one name at a time and returns the object's index, or throws if a
// step matches no object or several. In a top-level scope, "Board/Tile" looks up "-1/Board", say
// object 2, and then "2/Tile". The result is not negative, so callers may index with it directly.
int32_t HierarchyParser::Resolve(const std::string& path, const std::string& location, uint32_t scope) const {
  const Scope& from = scopes_[scope];
  int32_t current = -1;
  std::string walked;
  size_t start = 0;
  if (from.root >= 0) {
    // Written in a template: the first step names the template's root, which is the instance.
    const size_t end = std::min(path.find('/'), path.size());
    if (path.compare(0, end, from.rootName) != 0 || end != from.rootName.size()) {
      throw AssetError(from.file, location, "dangling reference '" + path + "': no object '" + path.substr(0, end) +
                                                "' at the top of the file");
    }
    current = from.root;
    walked = from.rootName;
    // Skips the root's name and its slash. For a path that is just "Robot", end is 5 and start
    // becomes 6, past the size of 5, so the loop is skipped and the root itself is the result.
    start = end + 1;
  }
  // The comparison includes equality so that an empty path or a trailing slash still yields one
  // empty step. "A/" thus looks for a child with an empty name instead of quietly meaning "A".
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string segment = path.substr(start, end - start);
    const auto found = children_.find(ChildKey(current, segment));
    const int matches = found == children_.end() ? 0 : found->second.count;
    const std::string under = walked.empty() ? std::string("at the top of the file") : "under '" + walked + "'";
    if (matches == 0) {
      throw AssetError(from.file, location, "dangling reference '" + path + "': no object '" + segment + "' " + under);
    }
    if (matches > 1) {
      throw AssetError(from.file, location, "ambiguous reference '" + path + "': " + std::to_string(matches) +
                                                " objects named '" + segment + "' " + under);
    }
    walked += (walked.empty() ? "" : "/") + segment;
    current = found->second.first;
    start = end + 1;
  }
  return current;
}

// Climbs the parent links until it passes a top-level object, putting each name in front. The
// result starts at the top of the file, so it includes the instance's own name and the objects
// above it.
std::string HierarchyParser::PathOf(int32_t object) const {
  std::string path;
  for (int32_t at = object; at >= 0; at = prototype_.Objects()[static_cast<size_t>(at)].parent) {
    const std::string& name = prototype_.Objects()[static_cast<size_t>(at)].name;
    path = path.empty() ? name : name + "/" + path;
  }
  return path;
}

bool HierarchyParser::HasComponent(int32_t object, RefSlot::Matcher matcher) const {
  // Asking with null covers targets that every object satisfies, the object itself or its
  // transform, so an object without listed components can still be referenced.
  if (matcher(nullptr)) return true;
  const auto& entry = prototype_.Objects()[static_cast<size_t>(object)];
  for (uint32_t c = entry.firstComponent; c < entry.firstComponent + entry.componentCount; ++c) {
    if (matcher(instances_[c].get())) return true;
  }
  return false;
}

// Prefers the registered name, which is how files spell the type; the fallback serves types the
// registry does not know.
std::string HierarchyParser::TypeLabel(std::type_index type, const char* fallback) const {
  if (const ComponentType* registered = library_.Registry().FindComponentType(type)) return registered->name;
  return fallback;
}

// Ends the parser's work: the prototype is moved out and the parse-time lists are emptied, so call
// it once. It throws on the first reference or event target that does not resolve.
HierarchyPrototype HierarchyParser::Finish() {
  FieldTape& tape = prototype_.Tape();
  IndexChildren();
  // The index must exist before this loop. Each pending entry remembers its tape position, so the
  // resolved object index lands exactly where the field's visit expects it.
  for (const JsonFieldReader::PendingRef& ref : refs_) {
    const int32_t object = Resolve(ref.path, ref.location, ref.scope);
    if (!HasComponent(object, ref.matcher)) {
      throw AssetError(scopes_[ref.scope].file, ref.location, "'" + ref.path + "' has no " + TypeLabel(ref.type, ref.type.name()));
    }
    tape.values[ref.tapeIndex] = FieldTape::RefValue{object};
  }
  for (const JsonFieldReader::PendingBinding& pending : bindings_) {
    FieldTape::Listener& listener = tape.listeners[pending.listener];
    const std::string at = JsonFieldReader::Child(pending.location, "target");
    listener.object = Resolve(listener.binding.target, at, pending.scope);
    const auto& entry = prototype_.Objects()[static_cast<size_t>(listener.object)];
    bool found = false;
    // Checks the component type the binding names against the object's real components, using the
    // same parallel indexing as HasComponent. The loop ends at the first match.
    for (uint32_t c = entry.firstComponent; c < entry.firstComponent + entry.componentCount && !found; ++c) {
      found = listener.type->matches(*instances_[c]);
    }
    if (!found) {
      throw AssetError(scopes_[pending.scope].file, at,
                       "'" + listener.binding.target + "' has no " + listener.binding.component);
    }
    // Written inside a template: kept as the path from the top of this file, as a dump writes it.
    if (scopes_[pending.scope].root >= 0) listener.binding.target = PathOf(listener.object);
  }
  // The components were needed just for the type checks above; the prototype keeps types and tape
  // values, not these instances.
  instances_.clear();
  refs_.clear();
  bindings_.clear();
  children_.clear();
  // The explicit move is needed because prototype_ is a member, which a plain return would copy.
  return std::move(prototype_);
}

}  // namespace platform
