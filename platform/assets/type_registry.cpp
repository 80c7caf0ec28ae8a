/*
 * Maps component and data asset types to names and back, and holds the operations that events can
 * bind to. Entries sit in deques, with one map by name and one by type that both store an entry's
 * index. Each Add checks for clashes before it changes a map, and the Find methods return pointers
 * into the deques, which stay valid as more entries are appended. Creation, naming and method
 * look-up all go through those Find methods.
 */
#include "platform/assets/type_registry.h"

#include <deque>
#include <stdexcept>

#include "platform/core/context_part.h"
#include "platform/core/engine_context.h"

namespace platform {

const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "nothing";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::Bool: return "bool";
    case ArgKind::String: return "string";
  }
  // Reached only for a value outside the enum, since every named kind returns above.
  return "?";
}

namespace {

// The registry the current engine context keeps.
struct ContextTypes final : ContextPart {
  static constexpr EngineContext::PartSlot kSlot = EngineContext::PartSlot::Types;
  TypeRegistry registry;
};

}  // namespace

// The registry belongs to the current engine context, so the result depends on which context is
// current at the call.
TypeRegistry& TypeRegistry::Global() { return EngineContext::Current().Part<ContextTypes>().registry; }

namespace {

// Shared rule for both kinds: the same (name, type) again is fine, any other overlap is a bug in
// a registration file.
template <typename Entry, typename ByName, typename ByType>
bool CheckNew(const Entry& entry, const std::deque<Entry>& entries, const ByName& byName,
              const ByType& byType, const char* kind) {
  auto named = byName.find(entry.name);
  auto typed = byType.find(entry.type);
  if (named == byName.end() && typed == byType.end()) return true;
  // Both look-ups must lead to the same index for a harmless repeat; false then tells the caller
  // to keep the first entry. If the name belongs to entry 0 and the type to entry 2, the name
  // error below is thrown.
  if (named != byName.end() && typed != byType.end() && named->second == typed->second) return false;
  if (named != byName.end()) {
    throw std::logic_error(std::string(kind) + " name '" + entry.name + "' is already registered for another type");
  }
  // Here the name is new and only the type is known, so `typed` is a valid iterator and gives the
  // name the type already has.
  throw std::logic_error(std::string(kind) + " type registered as '" + entries[typed->second].name +
                         "' cannot also be registered as '" + entry.name + "'");
}

}  // namespace

void TypeRegistry::AddComponentType(ComponentType type) {
  if (type.name.empty()) throw std::logic_error("component types need a name");
  // Components and data assets share one set of names, so each Add also looks in the other kind's
  // map, which CheckNew does not see.
  if (assetsByName_.count(type.name)) {
    throw std::logic_error("name '" + type.name + "' is already registered as a data asset type");
  }
  if (!CheckNew(type, components_, componentsByName_, componentsByType_, "component")) return;
  // The size before push_back is the index the new entry will get: with two types present, the
  // third is stored as 2. The maps must be filled first, also because push_back moves `type` away.
  componentsByName_.emplace(type.name, components_.size());
  componentsByType_.emplace(type.type, components_.size());
  components_.push_back(std::move(type));
}

void TypeRegistry::AddAssetType(AssetType type) {
  if (type.name.empty()) throw std::logic_error("data asset types need a name");
  if (componentsByName_.count(type.name)) {
    throw std::logic_error("name '" + type.name + "' is already registered as a component type");
  }
  // A repeated registration is dropped here, so the first entry's create function stays in use.
  if (!CheckNew(type, assets_, assetsByName_, assetsByType_, "data asset")) return;
  assetsByName_.emplace(type.name, assets_.size());
  assetsByType_.emplace(type.type, assets_.size());
  assets_.push_back(std::move(type));
}

void TypeRegistry::AddMethod(std::type_index owner, BindableMethod method) {
  if (method.name.empty()) throw std::logic_error("bindable operations need a name");
  // Operations are filed under the owner's type, which need not be registered yet. Look-ups by
  // component name find them once it is.
  std::deque<BindableMethod>& list = methods_[owner];
  for (BindableMethod& existing : list) {
    if (existing.name == method.name) {
      // Registering again (e.g. a registration function run twice) replaces the entry.
      existing = std::move(method);
      return;
    }
  }
  // A deque keeps pointers to earlier methods valid when one is appended, which matters because
  // bound listeners hold such pointers.
  list.push_back(std::move(method));
}

const ComponentType* TypeRegistry::FindComponentType(std::string_view name) const {
  auto found = componentsByName_.find(name);
  return found == componentsByName_.end() ? nullptr : &components_[found->second];
}

const ComponentType* TypeRegistry::FindComponentType(std::type_index type) const {
  auto found = componentsByType_.find(type);
  return found == componentsByType_.end() ? nullptr : &components_[found->second];
}

const AssetType* TypeRegistry::FindAssetType(std::string_view name) const {
  auto found = assetsByName_.find(name);
  return found == assetsByName_.end() ? nullptr : &assets_[found->second];
}

const AssetType* TypeRegistry::FindAssetType(std::type_index type) const {
  auto found = assetsByType_.find(type);
  return found == assetsByType_.end() ? nullptr : &assets_[found->second];
}

const BindableMethod* TypeRegistry::FindMethod(std::string_view component, std::string_view method) const {
  const ComponentType* type = FindComponentType(component);
  if (!type) return nullptr;
  // Only operations filed under exactly this type are searched; those of a base class are not.
  auto list = methods_.find(type->type);
  if (list == methods_.end()) return nullptr;
  for (const BindableMethod& candidate : list->second) {
    if (candidate.name == method) return &candidate;
  }
  return nullptr;
}

const BindableMethod* TypeRegistry::FindMethod(std::string_view qualified) const {
  // The last dot splits the name, so "a.b.c" means method "c" of component "a.b". Text without a
  // dot gives null.
  const size_t dot = qualified.rfind('.');
  if (dot == std::string_view::npos) return nullptr;
  return FindMethod(qualified.substr(0, dot), qualified.substr(dot + 1));
}

std::vector<const BindableMethod*> TypeRegistry::Methods(std::string_view component) const {
  std::vector<const BindableMethod*> result;
  const ComponentType* type = FindComponentType(component);
  // An unknown component and one without operations both give an empty list. Otherwise the order
  // is that of first registration.
  if (!type) return result;
  auto list = methods_.find(type->type);
  if (list == methods_.end()) return result;
  for (const BindableMethod& method : list->second) result.push_back(&method);
  return result;
}

std::unique_ptr<Component> TypeRegistry::CreateComponent(std::string_view name) const {
  const ComponentType* type = FindComponentType(name);
  // An unknown name gives null instead of throwing, so the caller has to check the result.
  return type ? type->create() : nullptr;
}

std::shared_ptr<DataAsset> TypeRegistry::CreateAsset(std::string_view name) const {
  const AssetType* type = FindAssetType(name);
  return type ? type->create() : nullptr;
}

std::string_view TypeRegistry::NameOf(const Component& component) const {
  // typeid on the reference gives the concrete class, so an unregistered subclass of a registered
  // component has no name. The returned view points into the registry's entry and must not outlive
  // it.
  const ComponentType* type = FindComponentType(std::type_index(typeid(component)));
  return type ? std::string_view(type->name) : std::string_view();
}

std::string_view TypeRegistry::NameOf(const DataAsset& asset) const {
  const AssetType* type = FindAssetType(std::type_index(typeid(asset)));
  return type ? std::string_view(type->name) : std::string_view();
}

std::vector<std::string> TypeRegistry::ComponentTypeNames() const {
  std::vector<std::string> names;
  // Names come out in registration order, as copies the caller owns.
  for (const ComponentType& type : components_) names.push_back(type.name);
  return names;
}

std::vector<std::string> TypeRegistry::AssetTypeNames() const {
  std::vector<std::string> names;
  for (const AssetType& type : assets_) names.push_back(type.name);
  return names;
}

}  // namespace platform
