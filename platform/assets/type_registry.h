#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <deque>
#include <unordered_map>
#include <vector>

#include "platform/assets/field_visitor.h"
#include "platform/assets/method_arg.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

namespace platform {

// A public operation of a component type that scene files may bind events to.
struct BindableMethod {
  std::string name;
  ArgKind argument = ArgKind::None;
  // Calls the operation on `target` (which is of the registered type). `arg.kind` matches
  // `argument`, or is ignored when the operation takes nothing.
  std::function<void(Component& target, const MethodArg& arg)> invoke;
};

// A registered component type.
struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::unique_ptr<Component> (*create)() = nullptr;
  // The first live component of this type (or a subtype) on `object`; nullptr when none.
  Component* (*find)(const SceneObject& object) = nullptr;
  // True when `component` is of this type (or a subtype).
  bool (*matches)(const Component& component) = nullptr;
  // Ends `component` (exactly of this type) and makes a new, default one in its place; list
  // room the type hands over (TakeReusableStorage) goes to the new one.
  void (*recreate)(Component& component) = nullptr;
};

// A registered data asset type.
struct AssetType {
  std::string name;
  std::type_index type = typeid(void);
  std::shared_ptr<DataAsset> (*create)() = nullptr;
};

namespace detail {

template <typename A>
constexpr ArgKind ArgKindOf() {
  using Plain = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<Plain, bool>) {
    return ArgKind::Bool;
  } else if constexpr (std::is_same_v<Plain, int32_t>) {
    return ArgKind::Int;
  } else if constexpr (std::is_same_v<Plain, float>) {
    return ArgKind::Float;
  } else if constexpr (std::is_same_v<Plain, std::string>) {
    return ArgKind::String;
  } else {
    static_assert(sizeof(A) == 0, "bindable operations take int32_t, float, bool or std::string");
    return ArgKind::None;
  }
}

template <typename A>
decltype(auto) ArgValue(const MethodArg& arg) {
  using Plain = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<Plain, bool>) {
    return arg.boolValue;
  } else if constexpr (std::is_same_v<Plain, int32_t>) {
    return arg.intValue;
  } else if constexpr (std::is_same_v<Plain, float>) {
    return arg.floatValue;
  } else {
    return static_cast<const std::string&>(*arg.stringValue);
  }
}

// As ComponentClass::Make<T>() would make it, in the storage of `component`.
template <typename T>
void RecreateInPlace(Component& component) {
  T& old = static_cast<T&>(component);
  if constexpr (requires(T& t) { t.TakeReusableStorage(); }) {
    auto storage = old.TakeReusableStorage();
    std::destroy_at(&old);
    std::construct_at(&old)->GiveReusableStorage(std::move(storage));
  } else {
    std::destroy_at(&old);
    std::construct_at(&old);
  }
  ComponentClass::MarkUnusedTicks<T>(old);
}

template <typename T, typename Method>
BindableMethod MakeBindableNoArg(std::string name, Method method) {
  return {std::move(name), ArgKind::None,
          [method](Component& target, const MethodArg&) { (static_cast<T&>(target).*method)(); }};
}

template <typename T, typename A, typename Method>
BindableMethod MakeBindableOneArg(std::string name, Method method) {
  return {std::move(name), ArgKindOf<A>(), [method](Component& target, const MethodArg& arg) {
            (static_cast<T&>(target).*method)(ArgValue<A>(arg));
          }};
}

}  // namespace detail

// Creates components and data assets by the names files use, and knows the operations that
// scene files bind events to. Each folder registers its types in one registration function.
class TypeRegistry {
 public:
  // The registry the loaders use unless given another: the current engine context's.
  static TypeRegistry& Global();

  // Registers a component type (derived from Component) or a data asset type (derived from
  // DataAsset) under the name files use for it, its `kTypeName`, which its TypeName() returns.
  // Registering the same type again does nothing; reusing a name or a type for something else,
  // or a TypeName() that is not kTypeName (a subtype that kept its base's), throws
  // std::logic_error.
  template <typename T>
  void Register() {
    static_assert(std::is_default_constructible_v<T>, "registered types are default-constructible");
    std::string name = T::kTypeName;
    if (const T probe{}; name != probe.TypeName()) {
      throw std::logic_error("type '" + name + "' reports its name as '" + probe.TypeName() + "'");
    }
    if constexpr (std::is_base_of_v<Component, T>) {
      AddComponentType({std::move(name), typeid(T),
                        [] { return std::unique_ptr<Component>(ComponentClass::Make<T>()); },
                        [](const SceneObject& object) -> Component* { return object.GetComponent<T>(); },
                        [](const Component& component) { return dynamic_cast<const T*>(&component) != nullptr; },
                        &detail::RecreateInPlace<T>});
    } else {
      static_assert(std::is_base_of_v<DataAsset, T>, "register components or data assets");
      AddAssetType({std::move(name), typeid(T),
                    [] { return std::shared_ptr<DataAsset>(std::make_shared<T>()); }});
    }
  }

  // Registers a public operation of component type T, taking nothing or one int32_t, float, bool
  // or std::string (by value or const reference). Any return value is ignored. The operation may
  // be inherited: RegisterMethod<Button>("SetEnabled", &Button::SetEnabled) works.
  template <typename T, typename B, typename R>
  void RegisterMethod(std::string name, R (B::*method)()) {
    static_assert(std::is_base_of_v<B, T>, "the operation must belong to T or a base of T");
    AddMethod(typeid(T), detail::MakeBindableNoArg<T>(std::move(name), method));
  }
  template <typename T, typename B, typename R>
  void RegisterMethod(std::string name, R (B::*method)() const) {
    static_assert(std::is_base_of_v<B, T>, "the operation must belong to T or a base of T");
    AddMethod(typeid(T), detail::MakeBindableNoArg<T>(std::move(name), method));
  }
  template <typename T, typename B, typename R, typename A>
  void RegisterMethod(std::string name, R (B::*method)(A)) {
    static_assert(std::is_base_of_v<B, T>, "the operation must belong to T or a base of T");
    AddMethod(typeid(T), detail::MakeBindableOneArg<T, A>(std::move(name), method));
  }
  template <typename T, typename B, typename R, typename A>
  void RegisterMethod(std::string name, R (B::*method)(A) const) {
    static_assert(std::is_base_of_v<B, T>, "the operation must belong to T or a base of T");
    AddMethod(typeid(T), detail::MakeBindableOneArg<T, A>(std::move(name), method));
  }

  // Lookups; nullptr when unknown.
  const ComponentType* FindComponentType(std::string_view name) const;
  const ComponentType* FindComponentType(std::type_index type) const;
  const AssetType* FindAssetType(std::string_view name) const;
  const AssetType* FindAssetType(std::type_index type) const;
  // The operation `method` of the component type registered as `component`.
  const BindableMethod* FindMethod(std::string_view component, std::string_view method) const;
  // The same, spelled "Component.Method" (e.g. "Reload.ReloadScene").
  const BindableMethod* FindMethod(std::string_view qualified) const;
  // Every operation registered for `component`, in registration order.
  std::vector<const BindableMethod*> Methods(std::string_view component) const;

  // Creation by name; nullptr when the name is not registered as that kind.
  std::unique_ptr<Component> CreateComponent(std::string_view name) const;
  std::shared_ptr<DataAsset> CreateAsset(std::string_view name) const;

  // The registered name of a component's or asset's dynamic type; empty when unregistered.
  std::string_view NameOf(const Component& component) const;
  std::string_view NameOf(const DataAsset& asset) const;

  std::vector<std::string> ComponentTypeNames() const;
  std::vector<std::string> AssetTypeNames() const;

 private:
  struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  using NameMap = std::unordered_map<std::string, size_t, StringHash, std::equal_to<>>;

  void AddComponentType(ComponentType type);
  void AddAssetType(AssetType type);
  void AddMethod(std::type_index owner, BindableMethod method);

  std::deque<ComponentType> components_;  // deque: lookups hand out stable pointers
  NameMap componentsByName_;
  std::unordered_map<std::type_index, size_t> componentsByType_;
  std::deque<AssetType> assets_;
  NameMap assetsByName_;
  std::unordered_map<std::type_index, size_t> assetsByType_;
  std::unordered_map<std::type_index, std::deque<BindableMethod>> methods_;
};

}  // namespace platform
