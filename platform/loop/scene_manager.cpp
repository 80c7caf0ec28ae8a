#include "platform/loop/scene_manager.h"

#include <stdexcept>

#include "platform/core/engine_context.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace platform {
namespace {
SceneManager*& CurrentManager() { return EngineContext::Current().sceneManager; }
}  // namespace

SceneManager::SceneManager() : previous_(CurrentManager()) { CurrentManager() = this; }

SceneManager::~SceneManager() {
  scene_.reset();
  if (CurrentManager() == this) CurrentManager() = previous_;
}

SceneManager* SceneManager::Current() { return CurrentManager(); }

int SceneManager::AddScene(std::string name, Builder builder) {
  entries_.push_back({std::move(name), std::move(builder)});
  return static_cast<int>(entries_.size() - 1);
}

void SceneManager::RequestLoad(int index) {
  if (index < 0 || index >= SceneCount()) {
    throw std::out_of_range("no scene with index " + std::to_string(index));
  }
  pendingIndex_ = index;
}

void SceneManager::PerformPendingLoad() {
  if (pendingIndex_ < 0) return;
  const int index = pendingIndex_;
  pendingIndex_ = -1;
  LoadNow(index);
}

void SceneManager::LoadNow(int index) {
  if (index < 0 || index >= SceneCount()) {
    throw std::out_of_range("no scene with index " + std::to_string(index));
  }
  if (listener_) listener_->BeforeLoad(index);
  // The old world goes completely before the new one is built.
  scene_.reset();
  Time::Mutable().sceneTime = 0.0;
  scene_ = std::make_unique<Scene>(entries_[static_cast<size_t>(index)].name);
  scene_->SetHeadless(headless_);
  scene_->MakeActive();
  activeIndex_ = index;
  ++loadCount_;
  scene_->BeginBatch();
  try {
    entries_[static_cast<size_t>(index)].builder(*scene_);
  } catch (...) {
    // A refused scene is dropped with its creation steps still queued: closing the batch here
    // would run them (a level start reported, singletons registered) for a scene that never loads.
    scene_.reset();
    activeIndex_ = -1;
    throw;
  }
  scene_->EndBatch();
  if (listener_) listener_->AfterLoad(index);
}

}  // namespace platform
