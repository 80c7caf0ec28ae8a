#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_set>
#include <vector>

#include "platform/core/math.h"
#include "platform/loop/routine_scheduler.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/scene_system.h"
#include "platform/scene/scene_template.h"

namespace platform {

// One loaded world: its objects, their components, their routines and per-scene systems.
// Destroyed objects stay parked (readable, but absent through every Ref) until the scene ends.
class Scene {
 public:
  explicit Scene(std::string name = "Scene");
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  // The scene the frame loop is running in the current engine context (the last one made
  // active); nullptr when none.
  static Scene* Active();
  void MakeActive();

  // Creates an empty object. Outside a build batch, components added to it are created at once.
  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);

  // Builds a copy of a template; its creation steps run during the call, its first activation
  // before its first tick.
  SceneObject& Spawn(const SceneTemplate& source, Transform* parent = nullptr);
  SceneObject& Spawn(const SceneTemplate& source, const Vec3& position, const Quat& rotation,
                     Transform* parent = nullptr);

  // Destruction takes effect at the end of the frame (or once `delay` seconds have passed).
  void Destroy(SceneObject& object, float delay = 0.0f);
  void Destroy(Component& component);
  void DestroyImmediate(SceneObject& object);

  // While a batch is open, creation steps are queued; closing the outermost batch runs them all
  // (every creation step of the batch before any first activation).
  void BeginBatch();
  void EndBatch();

  // First active and enabled component of type T, in creation order.
  template <typename T>
  T* FindFirst() const {
    for (Component* component : components_) {
      // The class test first: it reads only the component, the active test reaches its object.
      T* typed = ComponentClass::As<T>(*component);
      if (typed && component->IsActiveAndEnabled()) return typed;
    }
    return nullptr;
  }

  // Root objects in creation order (live ones only).
  std::vector<SceneObject*> Roots() const;
  size_t ObjectCount() const { return objects_.size(); }
  size_t ComponentCount() const { return components_.size() - deadComponents_; }
  // Live components in creation order.
  const std::vector<Component*>& LiveComponents() const {
    if (deadComponents_ > 0) SweepDeadComponents();
    return components_;
  }

  RoutineScheduler& Routines() { return routines_; }

  // The scene's one copy of an object name or tag; it lives at least as long as the scene (the
  // next scene of the engine context takes over the names an ended one kept).
  const std::string& KeepName(std::string name) { return *names_.insert(std::move(name)).first; }

  // Transforms that track physics and moved since the collision layer last looked. The caller
  // clears the list (and each transform's sync flag) after consuming it.
  std::vector<Transform*>& MovedTransforms() { return movedTransforms_; }
  void QueueMovedTransform(Transform& transform) { movedTransforms_.push_back(&transform); }

  // Per-scene engine services, built on first request.
  template <typename T>
  T& System() {
    for (auto& [type, system] : systems_) {
      if (type == std::type_index(typeid(T))) return static_cast<T&>(*system);
    }
    auto system = std::make_unique<T>(*this);
    T& created = *system;
    systems_.emplace_back(std::type_index(typeid(T)), std::move(system));
    // Only systems that do something in a step or at the end of a frame are called there.
    using StepHook = void (SceneSystem::*)(float);
    using EndHook = void (SceneSystem::*)();
    if constexpr (!requires { requires std::is_same_v<decltype(&T::StepPhysics), StepHook>; }) {
      steppingSystems_.push_back(&created);
    }
    if constexpr (!requires { requires std::is_same_v<decltype(&T::EndFrame), EndHook>; }) {
      endingSystems_.push_back(&created);
    }
    return created;
  }
  template <typename T>
  T* FindSystem() const {
    for (auto& [type, system] : systems_) {
      if (type == std::type_index(typeid(T))) return static_cast<T*>(system.get());
    }
    return nullptr;
  }

  // True from the scene's creation until its first objects have had their first activation
  // (the first RunPendingStarts): errors logged meanwhile are errors of building the scene.
  bool InCreation() const { return !firstStartsDone_; }

  // A scene nothing draws (the sim, tests, benchmarks): work that only feeds the picture may be
  // left out. Set before the scene is built.
  bool Headless() const { return headless_; }
  void SetHeadless(bool headless) { headless_ = headless; }
  // The scene time the frame loop passed in for the frame running now.
  double SceneTime() const { return sceneTime_; }

  // Frame loop entry points, in the order the loop calls them.
  void RunPendingStarts();
  void PhysicsStep(float step);
  void Frame(double sceneTime);
  void LateFrame();
  void EndFrame(double sceneTime);
  // A paused frame: only OnPausedFrame of the frame-ticking components; no routine resumes.
  void PausedFrame();

  // The tick hooks, one walk of its tick list each.
  enum class Hook { PhysicsStep, Frame, LateFrame, PausedFrame };

 private:
  friend class SceneObject;
  friend class Component;
  friend class ObjectRecycler;

  void RegisterComponent(Component& component);
  void CreateComponent(Component& component);
  void EnableComponent(Component& component);
  void DisableComponent(Component& component);
  template <Hook H>
  void Dispatch();
  // After a walk of the start queue: true when some queued component may start now. Otherwise
  // the whole queue settles when every entry waits for activation (see settledStarts_).
  bool SettleWaitingStarts();
  // A settled component was enabled or destroyed: the next walk looks at the whole queue again.
  void UnsettleStarts();
  template <Hook H>
  std::vector<Component*>& TickList();
  void ReserveDestroyRoom();
  // Puts an active, enabled component back into the tick lists of the hooks it uses.
  void JoinTickLists(Component& component);
  void CallSafely(Component& component, void (Component::*hook)());
  void RequestDestroy(SceneObject& object);
  void DestroyNow(SceneObject& object);
  void DestroyComponentNow(Component& component);
  void DestroyAll();
  // Drops destroyed components from the creation-order list (the survivors keep their order).
  void SweepDeadComponents() const;

  std::string name_;
  // Before the objects: their names are read while they are destroyed.
  std::unordered_set<std::string> names_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<std::unique_ptr<SceneObject>> parked_;
  std::vector<std::unique_ptr<Component>> parkedComponents_;
  // Creation order. Destroyed components stay (skipped by every walk) until enough of them
  // gather to make one sweep cheap per destroyed component, or someone asks for the live list.
  mutable std::vector<Component*> components_;
  mutable size_t deadComponents_ = 0;
  // No component before this place in the creation-order list is dead, so a sweep starts here:
  // one that follows a destroyed copy made late costs the list's tail, not the whole scene.
  mutable size_t firstDeadComponent_ = 0;
  // Per-hook lists: a component leaves a list once it showed it does not use that hook.
  std::vector<Component*> physicsTicks_;
  std::vector<Component*> frameTicks_;
  std::vector<Component*> lateFrameTicks_;
  std::vector<Component*> pendingCreate_;
  std::vector<std::vector<Component*>> spareBatches_;  // drained batch lists, kept for their room
  std::vector<Component*> pendingStart_;
  // The front of the start queue that waited for activation when last looked at, none of it
  // enabled or destroyed since (its components are marked startSettled_): walks skip it.
  size_t settledStarts_ = 0;
  // Something was created or enabled since the start queue last ran dry of startable ones.
  bool startMayBeDue_ = false;
  bool firstStartsDone_ = false;
  std::vector<Component*> startScratch_;
  std::vector<SceneObject*> destroyQueue_;
  std::vector<Transform*> movedTransforms_;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<SceneObject*> destroyingObjects_;  // the queues being drained (see EndFrame)
  std::vector<Component*> destroyingComponents_;
  struct DelayedDestroy {
    Ref<SceneObject> object;
    double at;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<std::pair<std::type_index, std::unique_ptr<SceneSystem>>> systems_;
  // The systems whose class overrides StepPhysics, and EndFrame, in the order they were made.
  std::vector<SceneSystem*> steppingSystems_;
  std::vector<SceneSystem*> endingSystems_;
  RoutineScheduler routines_;
  int batchDepth_ = 0;
  double sceneTime_ = 0.0;
  bool headless_ = false;
  bool unloading_ = false;
};

}  // namespace platform
