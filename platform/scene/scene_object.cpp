/*
 * Holds an object's components and carries activity changes down the hierarchy. Attaching and
 * activating both hand components to the scene, which runs their hooks. An object counts as active
 * only when it and its ancestors are.
 */
#include "platform/scene/scene_object.h"

#include "platform/scene/scene.h"

namespace platform {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), name_(&scene.KeepName(std::move(name))), tag_(&scene.KeepName("Untagged")) {
  transform_.object_ = this;
  transform_.objectActive_ = activeInHierarchy_;
  // The transform never goes through RegisterComponent, so its lifecycle flags are set by hand.
  transform_.created_ = true;
  transform_.started_ = true;
}

SceneObject::~SceneObject() = default;

void SceneObject::SetName(std::string name) { name_ = &scene_->KeepName(std::move(name)); }
void SceneObject::SetTag(std::string tag) { tag_ = &scene_->KeepName(std::move(tag)); }

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& added = *component;
  added.object_ = this;
  added.objectActive_ = activeInHierarchy_;
  components_.push_back(std::move(component));
  // Registering may run OnCreate and OnEnable at once, so owner, active state and list entry must
  // already be in place.
  scene_->RegisterComponent(added);
  return added;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

void SceneObject::RefreshActive() {
  const Transform* parent = transform_.Parent();
  // Under an inactive parent, SetActive(true) gives true && false, so no hook runs yet.
  const bool nowActive = activeSelf_ && (!parent || parent->GetSceneObject().ActiveInHierarchy());
  if (nowActive != activeInHierarchy_) {
    activeInHierarchy_ = nowActive;
    // Every component sees the new state before any hook below runs and looks around.
    transform_.objectActive_ = nowActive;
    for (const auto& component : components_) component->objectActive_ = nowActive;
    // Index loop: a hook may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component& component = *components_[i];
      if (!component.alive_ || !component.enabled_) continue;
      if (nowActive) {
        // Does nothing after the first activation; later ones only enable.
        scene_->CreateComponent(component);
        scene_->EnableComponent(component);
      } else {
        scene_->DisableComponent(component);
        // Comes after OnDisable, so routines started there stop too.
        scene_->Routines().StopAllOf(component);
      }
    }
  }
  for (Transform* child : transform_.Children()) child->GetSceneObject().RefreshActive();
}

}  // namespace platform
