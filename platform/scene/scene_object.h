#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/component_class.h"
#include "platform/scene/transform.h"

namespace platform {

class Scene;

// A node of the scene: name, tag, layer, active flag, a transform and its components.
// Created only by a Scene.
class SceneObject : public Object {
 public:
  ~SceneObject() override;

  const std::string& Name() const { return *name_; }
  void SetName(std::string name);
  const std::string& Tag() const { return *tag_; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return *tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) {
    if (layer_ == layer) return;
    layer_ = layer;
    transform_.MarkDirty();  // colliders pick the new layer up at their next sync
  }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  Scene& GetScene() const { return *scene_; }
  // True from a destroy request until it takes effect.
  bool IsPendingDestroy() const { return pendingDestroy_; }

  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    auto component = ComponentClass::Make<T>(std::forward<Args>(args)...);
    T& added = *component;
    Attach(std::move(component));
    return added;
  }
  Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

  // Room for `count` components in all, so an object built from a known list holds no spare
  // slots (a big board builds tens of thousands).
  void ReserveComponents(size_t count) { components_.reserve(count); }

  // Components in the order they were added; the transform is not among them.
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  template <typename T>
  T* GetComponent() const {
    if constexpr (std::is_base_of_v<T, Transform>) {
      return const_cast<Transform*>(&transform_);
    } else {
      for (const auto& component : components_) {
        if (!component->alive_) continue;
        if (T* typed = ComponentClass::As<T>(*component)) return typed;
      }
      return nullptr;
    }
  }

  template <typename T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& component : components_) {
      if (!component->alive_) continue;
      if (T* typed = ComponentClass::As<T>(*component)) out.push_back(typed);
    }
  }

  // Depth first, this object first.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    // An inactive object ends the search for its whole subtree, since nothing below it can be
    // active in the hierarchy.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform_.Children()) {
      if (T* found = child->GetSceneObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }

  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (Transform* child : transform_.Children()) {
      child->GetSceneObject().GetComponentsInChildren<T>(out, includeInactive);
    }
  }

  // This object first, then its ancestors.
  template <typename T>
  T* GetComponentInParent() const {
    // No active check is made on the way up, so components on inactive ancestors are found too.
    for (const Transform* node = &transform_; node; node = node->Parent()) {
      if (T* found = node->GetSceneObject().GetComponent<T>()) return found;
    }
    return nullptr;
  }

 private:
  friend class Scene;
  friend class Transform;
  friend class ObjectRecycler;
  explicit SceneObject(Scene& scene, std::string name);

  Component& Attach(std::unique_ptr<Component> component);
  // Recomputes activeInHierarchy for this subtree and runs the enable/disable hooks it implies.
  void RefreshActive();

  Scene* scene_;
  // Names and tags are kept once per scene (a big board's tiles share a handful of each).
  const std::string* name_;
  const std::string* tag_;
  int layer_ = 0;
  uint32_t sceneIndex_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool pendingDestroy_ = false;
  // Declared before components_, so on destruction the components go first, while the transform
  // still exists.
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

// These bodies need the complete SceneObject, so they follow the class. They dereference object_,
// which Attach sets for added components.
template <typename T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return object_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
  return object_->GetComponentInParent<T>();
}

}  // namespace platform
