#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <functional>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/assets/method_arg.h"

#include "platform/core/color.h"
#include "platform/core/math.h"
#include "platform/scene/event.h"
#include "platform/scene/ref.h"

namespace platform {

class AnimationCurve;
class Component;
class FieldVisitor;
class SceneObject;
class SceneTemplate;

// Anything that lists editor-set fields: components, data assets, nested records.
class Reflected {
 public:
  virtual ~Reflected() = default;
  virtual void Fields(FieldVisitor& visitor) = 0;
};

// A plain record loaded from a JSON file and shared by everything that names that file.
class DataAsset : public Reflected {
 public:
  virtual const char* TypeName() const = 0;
  const std::string& SourcePath() const { return sourcePath_; }
  void SetSourcePath(std::string path) { sourcePath_ = std::move(path); }

 private:
  std::string sourcePath_;
};

// Names and numbers of an enumeration as files spell them. Files may give the name or the number.
struct EnumEntry {
  const char* name;
  int value;
};
struct EnumInfo {
  const EnumEntry* entries;
  size_t count;
};
// Specialise for each enum used as a field: static EnumInfo Info().
template <typename E>
struct EnumTraits;

// A reference to a data asset by file; the asset is shared.
template <typename T>
class AssetRef {
 public:
  AssetRef() = default;
  explicit AssetRef(std::shared_ptr<T> asset) : asset_(std::move(asset)) {}
  T* Get() const { return asset_.get(); }
  T* operator->() const { return asset_.get(); }
  T& operator*() const { return *asset_; }
  explicit operator bool() const { return asset_ != nullptr; }
  friend bool operator==(const AssetRef& a, const AssetRef& b) { return a.asset_ == b.asset_; }
  const std::shared_ptr<T>& Shared() const { return asset_; }
  void Reset(std::shared_ptr<T> asset) { asset_ = std::move(asset); }

 private:
  std::shared_ptr<T> asset_;
};

// A reference to a template file; spawning builds a fresh copy.
class TemplateRef {
 public:
  TemplateRef() = default;
  explicit TemplateRef(std::shared_ptr<const SceneTemplate> source) : source_(std::move(source)) {}
  const SceneTemplate* Get() const { return source_.get(); }
  const SceneTemplate& operator*() const { return *source_; }
  explicit operator bool() const { return source_ != nullptr; }
  const std::shared_ptr<const SceneTemplate>& Shared() const { return source_; }
  void Reset(std::shared_ptr<const SceneTemplate> source) { source_ = std::move(source); }
  // The file the template came from; empty for a template made in code.
  const std::string& Path() const { return path_ ? *path_ : EmptyPath(); }
  void SetPath(std::string path) {
    path_ = path.empty() ? nullptr : std::make_shared<const std::string>(std::move(path));
  }
  // The path text is shared, so every copy built from one loaded file holds the same string
  // instead of a heap copy per instance (a big board has two template fields per tile).
  const std::shared_ptr<const std::string>& SharedPath() const { return path_; }
  void SetSharedPath(std::shared_ptr<const std::string> path) { path_ = std::move(path); }

 private:
  static const std::string& EmptyPath() {
    static const std::string empty;
    return empty;
  }

  std::shared_ptr<const SceneTemplate> source_;
  std::shared_ptr<const std::string> path_;
};

// Type-erased access to a Ref<T> field: the loader resolves a path to an object and asks the slot
// to accept it (a component of type T on that object, or the object itself for Ref<SceneObject>).
class RefSlot {
 public:
  virtual ~RefSlot() = default;
  virtual const char* TargetKind() const = 0;  // for messages
  virtual std::type_index TargetType() const = 0;
  // Whether the Ref can name `candidate`, a component on the target object; nullptr asks whether
  // the bare object fits (a Ref<SceneObject>, or a Ref<Transform>: every object has one). Lets a
  // loader check a reference before any scene object exists.
  using Matcher = bool (*)(const Component* candidate);
  virtual Matcher TargetMatcher() const = 0;
  // Points the Ref at `object` or a fitting component on it. False when nothing fits.
  virtual bool Assign(SceneObject& object) = 0;
  virtual void Clear() = 0;
  // The named object (for dumping); nullptr when absent.
  virtual SceneObject* Target() const = 0;
};

// Type-erased access to an AssetRef<T> field.
class AssetSlot {
 public:
  virtual ~AssetSlot() = default;
  virtual const char* AssetType() const = 0;  // for messages
  virtual std::type_index Type() const = 0;
  virtual std::shared_ptr<DataAsset> Current() const = 0;
  // False when the asset is of another type.
  virtual bool Assign(const std::shared_ptr<DataAsset>& asset) = 0;
};

// Type-erased access to an event field: its bindings as the file lists them, and a way to attach
// a listener without knowing the event's argument types.
class EventSlot {
 public:
  virtual ~EventSlot() = default;
  virtual EventBase& Event() = 0;
  // The kind of the value the event passes, when it passes exactly one value that a bindable
  // operation can take; None otherwise (the event can still call operations that take nothing).
  virtual ArgKind Argument() const = 0;
  // Adds a listener that receives the event's value (or nothing) as a MethodArg.
  virtual void AddBoundListener(std::function<void(const MethodArg&)> listener) = 0;
};

// Type-erased access to a std::vector<T> field.
class ListSlot {
 public:
  virtual ~ListSlot() = default;
  virtual size_t Size() const = 0;
  virtual void Resize(size_t size) = 0;
  virtual void VisitElement(FieldVisitor& visitor, size_t index) = 0;
};

// Walks the fields of one reflected thing. Loading, dumping and copying templates are visitors.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Visit(const char* name, bool& value) = 0;
  virtual void Visit(const char* name, int32_t& value) = 0;
  virtual void Visit(const char* name, float& value) = 0;
  virtual void Visit(const char* name, std::string& value) = 0;
  virtual void Visit(const char* name, Vec2& value) = 0;
  virtual void Visit(const char* name, Vec3& value) = 0;
  virtual void Visit(const char* name, Vec4& value) = 0;
  // Rotations are written as Euler angles in degrees.
  virtual void Visit(const char* name, Quat& value) = 0;
  virtual void Visit(const char* name, Color& value) = 0;
  virtual void Visit(const char* name, AnimationCurve& value) = 0;
  virtual void VisitEnum(const char* name, int& value, const EnumInfo& info) = 0;
  virtual void VisitRef(const char* name, RefSlot& slot) = 0;
  virtual void VisitAsset(const char* name, AssetSlot& slot) = 0;
  virtual void VisitTemplate(const char* name, TemplateRef& value) = 0;
  virtual void VisitEvent(const char* name, EventSlot& event) = 0;
  virtual void VisitRecord(const char* name, Reflected& record) = 0;
  virtual void VisitList(const char* name, ListSlot& list) = 0;
  // Numbers a file may only give within [least, most] (loaders refuse others; the rest visit
  // them as plain numbers).
  virtual void VisitBounded(const char* name, int32_t& value, int32_t least, int32_t most) {
    (void)least;
    (void)most;
    Visit(name, value);
  }
  virtual void VisitBounded(const char* name, float& value, float least, float most) {
    (void)least;
    (void)most;
    Visit(name, value);
  }
};

// ---- Field(visitor, "name", member): one call per editor-set field, any supported type. ----

template <typename T>
void Field(FieldVisitor& visitor, const char* name, T& value);

namespace detail {

template <typename T>
class TypedRefSlot final : public RefSlot {
 public:
  explicit TypedRefSlot(Ref<T>& ref) : ref_(ref) {}
  const char* TargetKind() const override { return typeid(T).name(); }
  std::type_index TargetType() const override { return typeid(T); }
  Matcher TargetMatcher() const override { return &Matches; }
  bool Assign(SceneObject& object) override;
  void Clear() override { ref_ = nullptr; }
  SceneObject* Target() const override;

 private:
  static bool Matches(const Component* candidate);
  Ref<T>& ref_;
};

template <typename T>
class TypedAssetSlot final : public AssetSlot {
 public:
  explicit TypedAssetSlot(AssetRef<T>& ref) : ref_(ref) {}
  const char* AssetType() const override { return typeid(T).name(); }
  std::type_index Type() const override { return typeid(T); }
  std::shared_ptr<DataAsset> Current() const override { return ref_.Shared(); }
  bool Assign(const std::shared_ptr<DataAsset>& asset) override {
    // An asset of exactly the field's type (nearly every one) needs no search of its class tree.
    if (const DataAsset* held = asset.get(); held && typeid(*held) == typeid(T)) {
      ref_.Reset(std::static_pointer_cast<T>(asset));
      return true;
    }
    auto typed = std::dynamic_pointer_cast<T>(asset);
    if (asset && !typed) return false;
    ref_.Reset(std::move(typed));
    return true;
  }

 private:
  AssetRef<T>& ref_;
};

template <typename T>
class TypedListSlot final : public ListSlot {
 public:
  explicit TypedListSlot(std::vector<T>& list) : list_(list) {}
  size_t Size() const override { return list_.size(); }
  void Resize(size_t size) override { list_.resize(size); }
  void VisitElement(FieldVisitor& visitor, size_t index) override {
    Field(visitor, "", list_[index]);
  }

 private:
  std::vector<T>& list_;
};

template <typename A>
constexpr ArgKind PassedArgKind() {
  using Plain = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<Plain, bool>) return ArgKind::Bool;
  else if constexpr (std::is_same_v<Plain, int32_t>) return ArgKind::Int;
  else if constexpr (std::is_same_v<Plain, float>) return ArgKind::Float;
  else if constexpr (std::is_same_v<Plain, std::string>) return ArgKind::String;
  else return ArgKind::None;
}

inline MethodArg ToMethodArg() { return {}; }

template <typename V>
MethodArg ToMethodArg(const V& value) {
  MethodArg arg;
  arg.kind = PassedArgKind<V>();
  if constexpr (std::is_same_v<V, bool>) arg.boolValue = value;
  else if constexpr (std::is_same_v<V, int32_t>) arg.intValue = value;
  else if constexpr (std::is_same_v<V, float>) arg.floatValue = value;
  else if constexpr (std::is_same_v<V, std::string>) arg.stringValue = &value;
  return arg;
}

// Events with several values pass nothing a bindable operation can take.
template <typename V1, typename V2, typename... Rest>
MethodArg ToMethodArg(const V1&, const V2&, const Rest&...) {
  return {};
}

template <typename... A>
class TypedEventSlot final : public EventSlot {
 public:
  explicit TypedEventSlot(platform::Event<A...>& event) : event_(event) {}
  EventBase& Event() override { return event_; }
  ArgKind Argument() const override {
    if constexpr (sizeof...(A) == 1) {
      return PassedArgKind<A...>();
    } else {
      return ArgKind::None;
    }
  }
  void AddBoundListener(std::function<void(const MethodArg&)> listener) override {
    event_.AddListener([listener = std::move(listener)](A... args) { listener(ToMethodArg(args...)); });
  }

 private:
  platform::Event<A...>& event_;
};

// Finds the Event<A...> base of an event field (typed events derive from it).
template <typename... A>
TypedEventSlot<A...> MakeEventSlot(platform::Event<A...>& event) {
  return TypedEventSlot<A...>(event);
}

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};
template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {};
template <typename T>
struct IsAssetRef : std::false_type {};
template <typename T>
struct IsAssetRef<AssetRef<T>> : std::true_type {};

}  // namespace detail

template <typename T>
void Field(FieldVisitor& visitor, const char* name, T& value) {
  if constexpr (std::is_enum_v<T>) {
    int number = static_cast<int>(value);
    visitor.VisitEnum(name, number, EnumTraits<T>::Info());
    value = static_cast<T>(number);
  } else if constexpr (detail::IsVector<T>::value) {
    detail::TypedListSlot<typename T::value_type> slot(value);
    visitor.VisitList(name, slot);
  } else if constexpr (detail::IsRef<T>::value) {
    detail::TypedRefSlot<std::remove_pointer_t<decltype(value.Get())>> slot(value);
    visitor.VisitRef(name, slot);
  } else if constexpr (detail::IsAssetRef<T>::value) {
    detail::TypedAssetSlot<std::remove_pointer_t<decltype(value.Get())>> slot(value);
    visitor.VisitAsset(name, slot);
  } else if constexpr (std::is_same_v<T, TemplateRef>) {
    visitor.VisitTemplate(name, value);
  } else if constexpr (std::is_base_of_v<EventBase, T>) {
    auto slot = detail::MakeEventSlot(value);
    visitor.VisitEvent(name, slot);
  } else if constexpr (std::is_base_of_v<Reflected, T>) {
    visitor.VisitRecord(name, value);
  } else {
    visitor.Visit(name, value);
  }
}

// A number field that a file may only set within [least, most]: sizes and counts that code
// multiplies or allocates by, times that must run forward.
inline void FieldInRange(FieldVisitor& visitor, const char* name, int32_t& value, int32_t least, int32_t most) {
  visitor.VisitBounded(name, value, least, most);
}
inline void FieldInRange(FieldVisitor& visitor, const char* name, float& value, float least, float most) {
  visitor.VisitBounded(name, value, least, most);
}

}  // namespace platform

#include "platform/assets/field_visitor_impl.h"
