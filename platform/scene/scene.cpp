#include "platform/scene/scene.h"

#include <algorithm>
#include <exception>

#include "platform/core/engine_context.h"
#include "platform/core/log.h"
#include "platform/scene/left_over_names.h"
#include "platform/scene/left_over_tick_lists.h"

namespace platform {
namespace {

Scene*& ActiveScene() { return EngineContext::Current().activeScene; }

void ReportHookError(const Component& component, const char* what) {
  Log::Error(std::string(what) + " (in " + component.TypeName() + " on '" + component.Name() + "')");
}

}  // namespace

Scene::Scene(std::string name) : name_(std::move(name)) {
  if (!ActiveScene()) ActiveScene() = this;
  ReserveDestroyRoom();
  names_ = std::move(EngineContext::Current().Part<LeftOverNames>().names);
  auto& tickLists = EngineContext::Current().Part<LeftOverTickLists>().lists;
  physicsTicks_ = std::move(tickLists[0]);
  frameTicks_ = std::move(tickLists[1]);
  lateFrameTicks_ = std::move(tickLists[2]);
}

// A match destroys a few dozen objects in its busiest frame and parks a few hundred in all: with
// this room taken up front, the frames that destroy do not grow the queues one doubling at a time.
void Scene::ReserveDestroyRoom() {
  constexpr size_t kQueueRoom = 64;
  constexpr size_t kParkedRoom = 512;
  destroyQueue_.reserve(kQueueRoom);
  destroyingObjects_.reserve(kQueueRoom);
  componentDestroyQueue_.reserve(kQueueRoom);
  destroyingComponents_.reserve(kQueueRoom);
  delayedDestroys_.reserve(kQueueRoom);
  parked_.reserve(kParkedRoom);
}

Scene::~Scene() {
  DestroyAll();
  // Every object is gone: nothing names the kept names any more.
  LeftOverNames& leftOver = EngineContext::Current().Part<LeftOverNames>();
  if (leftOver.names.empty()) leftOver.names = std::move(names_);
  // The tick lists' room goes to the next scene, unless a larger one was left already.
  auto& tickLists = EngineContext::Current().Part<LeftOverTickLists>().lists;
  std::vector<Component*>* const own[] = {&physicsTicks_, &frameTicks_, &lateFrameTicks_};
  for (size_t i = 0; i < tickLists.size(); ++i) {
    own[i]->clear();
    if (tickLists[i].capacity() < own[i]->capacity()) tickLists[i] = std::move(*own[i]);
  }
  if (ActiveScene() == this) ActiveScene() = nullptr;
}

Scene* Scene::Active() { return ActiveScene(); }
void Scene::MakeActive() { ActiveScene() = this; }

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
  auto object = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
  SceneObject& created = *object;
  created.sceneIndex_ = static_cast<uint32_t>(objects_.size());
  objects_.push_back(std::move(object));
  if (parent) created.transform_.SetParent(parent, false);
  return created;
}

SceneObject& Scene::Spawn(const SceneTemplate& source, Transform* parent) {
  // The open batch holds back the hooks of components registered by Build, so OnCreate does not
  // meet a half-built hierarchy.
  BeginBatch();
  SceneObject* built = nullptr;
  try {
    built = &source.Build(*this, parent);
  } catch (...) {
    // The depth must drop on failure too, or every later component would wait in the queue.
    // Components registered before the throw still get their hooks once the outermost batch
    // closes.
    EndBatch();
    throw;
  }
  EndBatch();
  return *built;
}

SceneObject& Scene::Spawn(const SceneTemplate& source, const Vec3& position, const Quat& rotation,
                          Transform* parent) {
  BeginBatch();
  SceneObject* built = nullptr;
  try {
    built = &source.Build(*this, parent);
    // Placed before the batch closes, so OnCreate and OnEnable already see the final position.
    built->GetTransform().SetPositionAndRotation(position, rotation);
  } catch (...) {
    EndBatch();
    throw;
  }
  EndBatch();
  return *built;
}

void Scene::BeginBatch() { ++batchDepth_; }

void Scene::EndBatch() {
  if (batchDepth_ <= 0) return;
  if (--batchDepth_ > 0) return;
  // Creation steps may spawn more (nested batches run their own creation at once) or add
  // components (queued here and handled by this loop).
  // The batch's list trades places with a spare one, so both keep their room for the next batch
  // (a batch started by a creation step takes a spare of its own).
  std::vector<Component*> batch;
  if (!spareBatches_.empty()) {
    batch.swap(spareBatches_.back());
    spareBatches_.pop_back();
  }
  batch.swap(pendingCreate_);
  for (size_t i = 0; i < batch.size(); ++i) {
    Component& component = *batch[i];
    if (component.alive_ && component.enabled_ && component.object_->ActiveInHierarchy()) {
      CreateComponent(component);
    }
    if (!pendingCreate_.empty()) {
      batch.insert(batch.end(), pendingCreate_.begin(), pendingCreate_.end());
      pendingCreate_.clear();
    }
  }
  for (Component* component : batch) {
    if (component->alive_ && component->created_ && component->enabled_ &&
        component->object_->ActiveInHierarchy()) {
      EnableComponent(*component);
    }
  }
  batch.clear();
  spareBatches_.push_back(std::move(batch));
}

void Scene::RegisterComponent(Component& component) {
  component.listIndex_ = static_cast<uint32_t>(components_.size());
  components_.push_back(&component);
  JoinTickLists(component);
  if (batchDepth_ > 0) {
    pendingCreate_.push_back(&component);
    return;
  }
  if (component.enabled_ && component.object_->ActiveInHierarchy()) {
    CreateComponent(component);
    EnableComponent(component);
  }
}

// An exception ends at this call and is logged, so one failing hook does not keep other components
// from getting theirs.
void Scene::CallSafely(Component& component, void (Component::*hook)()) {
  try {
    (component.*hook)();
  } catch (const std::exception& error) {
    ReportHookError(component, error.what());
  } catch (...) {
    ReportHookError(component, "unknown error");
  }
}

void Scene::CreateComponent(Component& component) {
  if (component.created_) return;
  component.created_ = true;
  component.queuedToStart_ = true;
  pendingStart_.push_back(&component);
  startMayBeDue_ = true;
  CallSafely(component, &Component::OnCreate);
}

void Scene::JoinTickLists(Component& component) {
  // Picks the lists the component is neither in nor known to ignore, which also prevents
  // duplicates. With inTickLists_ 2 and unusedTicks_ 4, the low three bits come out as 1, so only
  // the physics list gains an entry.
  const uint8_t missing = static_cast<uint8_t>(~component.inTickLists_ & ~component.unusedTicks_);
  if (missing & Component::kUnusedPhysicsStep) physicsTicks_.push_back(&component);
  if (missing & Component::kUnusedFrame) frameTicks_.push_back(&component);
  if (missing & Component::kUnusedLateFrame) lateFrameTicks_.push_back(&component);
  component.inTickLists_ |= missing & 7u;
}

void Scene::EnableComponent(Component& component) {
  startMayBeDue_ = true;  // a queued component waiting for activation may have got it
  if (component.startSettled_) UnsettleStarts();
  if (component.enabledNotified_ || !component.alive_ || !component.created_) return;
  component.enabledNotified_ = true;
  JoinTickLists(component);
  CallSafely(component, &Component::OnEnable);
}

void Scene::DisableComponent(Component& component) {
  // Without an earlier OnEnable there is no OnDisable, so the destroy paths can call this for a
  // component in either state.
  if (!component.enabledNotified_) return;
  component.enabledNotified_ = false;
  CallSafely(component, &Component::OnDisable);
}

void Scene::RunPendingStarts() {
  // Queued components become due only by being created or enabled (which also covers their
  // objects activating); until then the queue is known to hold none that may start.
  if (!startMayBeDue_) {
    firstStartsDone_ = true;
    return;
  }
  // A start may create components that start next time round.
  while (pendingStart_.size() > settledStarts_) {
    // The settled front is queued again, in order and ahead of everything else, by any walk over
    // it, so it stays where it is and only the rest is walked.
    if (settledStarts_ == 0) {
      startScratch_.swap(pendingStart_);
    } else {
      startScratch_.assign(pendingStart_.begin() + static_cast<std::ptrdiff_t>(settledStarts_), pendingStart_.end());
      pendingStart_.resize(settledStarts_);
    }
    for (Component* component : startScratch_) {
      component->queuedToStart_ = false;
      component->startSettled_ = false;
      if (component->started_) continue;
      if (!component->alive_) continue;
      if (!component->IsActiveAndEnabled()) {
        component->queuedToStart_ = true;
        pendingStart_.push_back(component);  // starts when it is first active
        continue;
      }
      component->started_ = true;
      CallSafely(*component, &Component::OnStart);
    }
    startScratch_.clear();
    // Components still waiting for activation stay queued without looping forever.
    if (!SettleWaitingStarts()) break;
  }
  startMayBeDue_ = false;
  firstStartsDone_ = true;
}

bool Scene::SettleWaitingStarts() {
  bool allWaiting = true;
  for (size_t i = settledStarts_; i < pendingStart_.size(); ++i) {
    const Component& component = *pendingStart_[i];
    if (!component.alive_ || component.started_) {
      allWaiting = false;  // dropped by the next walk, so the front may not settle over it
    } else if (!component.started_ && component.IsActiveAndEnabled()) {
      return true;
    }
  }
  if (!allWaiting) return false;
  for (size_t i = settledStarts_; i < pendingStart_.size(); ++i) pendingStart_[i]->startSettled_ = true;
  settledStarts_ = pendingStart_.size();
  return false;
}

void Scene::UnsettleStarts() {
  for (size_t i = 0; i < settledStarts_; ++i) pendingStart_[i]->startSettled_ = false;
  settledStarts_ = 0;
}

namespace {

// Calls one tick hook; the hook is fixed per walk, so each walk has a single call site.
template <Scene::Hook H>
void CallHook(Component& component) {
  if constexpr (H == Scene::Hook::PhysicsStep) {
    component.OnPhysicsStep();
  } else if constexpr (H == Scene::Hook::Frame) {
    component.OnFrame();
  } else if constexpr (H == Scene::Hook::LateFrame) {
    component.OnLateFrame();
  } else {
    component.OnPausedFrame();
  }
}

}  // namespace

template <Scene::Hook H>
std::vector<Component*>& Scene::TickList() {
  if constexpr (H == Hook::PhysicsStep) {
    return physicsTicks_;
  } else if constexpr (H == Hook::LateFrame) {
    return lateFrameTicks_;
  } else {
    return frameTicks_;
  }
}

template <Scene::Hook H>
void Scene::Dispatch() {
  std::vector<Component*>& list = TickList<H>();
  constexpr uint8_t unusedBit = H == Hook::PhysicsStep ? Component::kUnusedPhysicsStep
                                : H == Hook::LateFrame ? Component::kUnusedLateFrame
                                                       : Component::kUnusedFrame;
  // Components added by a hook are appended after `count` and tick from next time. Components
  // that are disabled, inactive, dead or do not use this hook leave the list in this same walk
  // (the kept ones move down over them, in order); enabling them again brings them back, so idle
  // parts of a big board cost nothing per tick. Entries are only ever written at or before the
  // one being visited, so hooks that append never disturb the walk.
  const size_t count = list.size();
  size_t kept = 0;
  const auto keep = [&list, &kept](size_t index, Component* component) {
    if (kept != index) list[kept] = component;
    ++kept;
  };
  // The components of one list lie apart in memory and the hooks between them touch plenty of
  // other data, so each is fetched while the one before it ticks.
  constexpr size_t kLookAhead = 4;
  for (size_t i = 0; i < count && i < kLookAhead; ++i) __builtin_prefetch(list[i]);
  for (size_t i = 0; i < count; ++i) {
    Component* component = list[i];
    if (i + kLookAhead < count) __builtin_prefetch(list[i + kLookAhead]);
    if (!component->alive_ || !component->enabled_ || !component->objectActive_) {
      component->inTickLists_ &= static_cast<uint8_t>(~unusedBit);
      continue;
    }
    if (!component->started_) {
      keep(i, component);
      continue;
    }
    try {
      CallHook<H>(*component);
    } catch (const std::exception& error) {
      ReportHookError(*component, error.what());
    } catch (...) {
      ReportHookError(*component, "unknown error");
    }
    if (component->unusedTicks_ & unusedBit) {
      component->inTickLists_ &= static_cast<uint8_t>(~unusedBit);
      continue;
    }
    keep(i, component);
  }
  if (kept != count) list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept),
                                list.begin() + static_cast<std::ptrdiff_t>(count));
}

void Scene::PhysicsStep(float step) {
  Dispatch<Hook::PhysicsStep>();
  for (size_t i = 0; i < steppingSystems_.size(); ++i) steppingSystems_[i]->StepPhysics(step);
  routines_.ResumeAfterPhysicsStep();
}

void Scene::Frame(double sceneTime) {
  sceneTime_ = sceneTime;
  Dispatch<Hook::Frame>();
  routines_.ResumeFrame(sceneTime);
}

void Scene::LateFrame() { Dispatch<Hook::LateFrame>(); }

void Scene::PausedFrame() { Dispatch<Hook::PausedFrame>(); }

void Scene::Destroy(SceneObject& object, float delay) {
  if (!object.IsAlive()) return;
  if (delay > 0.0f) {
    // Due on scene time: a delay of 2 asked for at 10 falls to the first EndFrame at 12 or later.
    // Holding a Ref lets that step skip an object destroyed in the meantime.
    delayedDestroys_.push_back({Ref<SceneObject>(&object), sceneTime_ + delay});
    return;
  }
  RequestDestroy(object);
}

void Scene::RequestDestroy(SceneObject& object) {
  if (object.pendingDestroy_ || !object.IsAlive()) return;
  // Keeps a repeated request from queuing the object twice.
  object.pendingDestroy_ = true;
  destroyQueue_.push_back(&object);
}

void Scene::Destroy(Component& component) {
  if (!component.alive_ || component.pendingDestroy_) return;
  component.pendingDestroy_ = true;
  componentDestroyQueue_.push_back(&component);
}

// Skips the queue, so the hooks run inside this call; dead component pointers remain in the
// scene's lists until EndFrame sweeps them.
void Scene::DestroyImmediate(SceneObject& object) { DestroyNow(object); }

void Scene::DestroyComponentNow(Component& component) {
  if (!component.alive_) return;
  if (component.startSettled_) UnsettleStarts();  // the next walk drops it from the queue
  DisableComponent(component);
  routines_.StopAllOf(component);
  if (component.created_) CallSafely(component, &Component::OnDestroy);
  component.alive_ = false;
  component.MarkDestroyed();
  if (deadComponents_ == 0 || component.listIndex_ < firstDeadComponent_) {
    firstDeadComponent_ = component.listIndex_;
  }
  ++deadComponents_;
}

void Scene::DestroyNow(SceneObject& object) {
  if (!object.IsAlive()) return;
  // Children first, deepest last in the hierarchy order of a depth-first walk.
  while (!object.transform_.children_.empty()) {
    DestroyNow(object.transform_.children_.back()->GetSceneObject());
  }
  for (auto& component : object.components_) DestroyComponentNow(*component);
  object.transform_.alive_ = false;
  object.transform_.MarkDestroyed();
  object.transform_.DetachFromParent();
  object.MarkDestroyed();
  // Park the object: Refs may still read it until the scene ends.
  const uint32_t index = object.sceneIndex_;
  if (index < objects_.size() && objects_[index].get() == &object) {
    parked_.push_back(std::move(objects_[index]));
    if (index != objects_.size() - 1) {
      objects_[index] = std::move(objects_.back());
      objects_[index]->sceneIndex_ = index;
    }
    objects_.pop_back();
  }
}

void Scene::EndFrame(double sceneTime) {
  sceneTime_ = sceneTime;
  for (size_t i = 0; i < delayedDestroys_.size();) {
    if (delayedDestroys_[i].at <= sceneTime_) {
      if (SceneObject* object = delayedDestroys_[i].object.Live()) RequestDestroy(*object);
      delayedDestroys_[i] = delayedDestroys_.back();
      delayedDestroys_.pop_back();
    } else {
      ++i;
    }
  }
  // Destroying may queue further destroys (OnDestroy hooks); drain until empty.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // Each queue trades places with its drained copy, so both keep their room.
    destroyingComponents_.swap(componentDestroyQueue_);
    for (Component* component : destroyingComponents_) DestroyComponentNow(*component);
    destroyingComponents_.clear();
    destroyingObjects_.swap(destroyQueue_);
    for (SceneObject* object : destroyingObjects_) DestroyNow(*object);
    destroyingObjects_.clear();
  }
  // Destroyed components leave the tick lists at those lists' next walk and the start queue at
  // its next run (both skip them meanwhile; their memory stays parked until the scene ends). The
  // creation-order list is swept once a quarter of it is dead, so a sweep costs a few steps per
  // destroyed component rather than a pass over the whole scene every destroying frame.
  if (deadComponents_ > 0 && deadComponents_ * 4 >= components_.size()) SweepDeadComponents();
  for (size_t i = 0; i < endingSystems_.size(); ++i) endingSystems_[i]->EndFrame();
}

void Scene::SweepDeadComponents() const {
  size_t kept = firstDeadComponent_;
  for (size_t i = firstDeadComponent_; i < components_.size(); ++i) {
    Component* component = components_[i];
    if (!component->alive_) continue;
    component->listIndex_ = static_cast<uint32_t>(kept);
    components_[kept++] = component;
  }
  components_.resize(kept);
  deadComponents_ = 0;
}

// The order is not fixed, since DestroyNow moves the last object into a freed slot.
std::vector<SceneObject*> Scene::Roots() const {
  std::vector<SceneObject*> roots;
  for (const auto& object : objects_) {
    if (!object->transform_.Parent()) roots.push_back(object.get());
  }
  return roots;
}

void Scene::DestroyAll() {
  unloading_ = true;
  routines_.StopAll();
  for (Component* component : components_) {
    if (component->alive_) DisableComponent(*component);
  }
  for (Component* component : components_) {
    if (component->alive_ && component->created_) CallSafely(*component, &Component::OnDestroy);
    if (component->alive_) {
      component->alive_ = false;
      component->MarkDestroyed();
    }
  }
  for (auto& object : objects_) {
    object->transform_.MarkDestroyed();
    object->MarkDestroyed();
  }
  routines_.StopAll();
  components_.clear();
  deadComponents_ = 0;
  physicsTicks_.clear();
  frameTicks_.clear();
  lateFrameTicks_.clear();
  steppingSystems_.clear();
  endingSystems_.clear();
  systems_.clear();
  // Children's transforms point at parents; clear links before freeing in any order.
  for (auto& object : objects_) object->transform_.children_.clear();
  objects_.clear();
  parked_.clear();
}

}  // namespace platform
