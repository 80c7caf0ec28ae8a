#pragma once

#include <cstdint>
#include <string>

#include "platform/loop/routine.h"
#include "platform/scene/ref.h"

namespace platform {

class Collider;
class FieldVisitor;
class Scene;
class SceneObject;
class Transform;
struct CapsuleHit;  // platform/physics/components/capsule_hit.h

// Behaviour or data attached to a scene object. The scene calls the hooks below; hooks of
// disabled components and of components on inactive objects do not run.
class Component : public Object {
 public:
  ~Component() override = default;

  SceneObject& GetSceneObject() const { return *object_; }
  Transform& GetTransform() const;
  Scene& GetScene() const;
  const std::string& Name() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const { return enabled_ && alive_ && objectActive_; }

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;

  // Routines run on this component; they end when it is destroyed or its object deactivates.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Editor-set fields, listed once for loading, saving and dumping.
  virtual void Fields(FieldVisitor& visitor);
  // Registered type name (set by the type registry; empty for unregistered types).
  virtual const char* TypeName() const { return ""; }

  // Lifecycle hooks.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  // The tick hooks' own bodies only note that a component does not use them, so the scene stops
  // calling it there (overrides must not call these base versions).
  virtual void OnPhysicsStep() { unusedTicks_ |= kUnusedPhysicsStep; }
  virtual void OnFrame() { unusedTicks_ |= kUnusedFrame; }
  virtual void OnLateFrame() { unusedTicks_ |= kUnusedLateFrame; }
  // Instead of OnFrame while the game is paused (a pause menu's buttons); only components that
  // also tick OnFrame are called.
  virtual void OnPausedFrame() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnCapsuleHit(const CapsuleHit& /*hit*/) {}

 protected:
  Component() = default;

  // The tick hooks a component may leave while it has nothing to do and rejoin when something
  // it reacts to changes (a screen resize, new input).
  enum class Tick : uint8_t { PhysicsStep = 1, Frame = 2, LateFrame = 4 };
  // Leaves the hook's tick list. Called from that hook, this is its last call; called elsewhere,
  // the list's next walk calls it once more and drops it. Enabling the component again does not
  // bring the hook back: only ResumeTicking does.
  void StopTicking(Tick hook) { unusedTicks_ |= static_cast<uint8_t>(hook); }
  // Rejoins the hook's tick list: an enabled, active component ticks there from the list's next
  // walk (a walk under way calls only what it held when it began).
  void ResumeTicking(Tick hook);
  bool Ticking(Tick hook) const { return (unusedTicks_ & static_cast<uint8_t>(hook)) == 0; }

 private:
  friend class SceneObject;
  friend class Scene;
  friend class ComponentClass;
  friend class ObjectRecycler;

  static constexpr uint8_t kUnusedPhysicsStep = 1;
  static constexpr uint8_t kUnusedFrame = 2;
  static constexpr uint8_t kUnusedLateFrame = 4;
  static_assert(static_cast<uint8_t>(Tick::PhysicsStep) == kUnusedPhysicsStep &&
                static_cast<uint8_t>(Tick::Frame) == kUnusedFrame && static_cast<uint8_t>(Tick::LateFrame) == kUnusedLateFrame);

  SceneObject* object_ = nullptr;
  // The 4-byte field comes first so the small ones after it pack without padding (a big board
  // holds tens of thousands of components).
  uint32_t listIndex_ = 0;    // place in the scene's creation-order list, kept by its sweeps
  uint16_t classNumber_ = 0;  // set by ComponentClass on the first lookup that meets it
  uint8_t unusedTicks_ = 0;
  uint8_t inTickLists_ = 0;  // which per-hook lists hold this component (same bits)
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  // The two start-queue marks share a byte: with them the component stays at 40 bytes (a big
  // board holds tens of thousands of components), and only start-queue walks read them.
  bool queuedToStart_ : 1 = false;  // the scene's start queue may still name it
  bool startSettled_ : 1 = false;   // in the settled front of the start queue (see Scene)
  bool enabledNotified_ = false;  // OnEnable ran without a matching OnDisable
  bool pendingDestroy_ = false;
  bool alive_ = true;             // cleared when destruction takes effect
  // Mirrors the object's ActiveInHierarchy (kept by SceneObject), so tick walks and active
  // tests read only the component.
  bool objectActive_ = false;
};

}  // namespace platform
