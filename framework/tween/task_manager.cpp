#include "framework/tween/task_manager.h"

#include <cstdint>
#include <stdexcept>

#include "platform/core/time.h"
#include "platform/scene/scene.h"

namespace framework::Tween {

TaskManager& TaskManager::Host() {
  platform::Ref<TaskManager>& host = FrameworkContext::Current().Slot<TaskManager>();
  if (!host) {
    platform::Scene* scene = platform::Scene::Active();
    if (!scene) throw std::logic_error("TaskManager: no active scene to host tasks in");
    platform::SceneObject& object = scene->CreateObject("TaskManager");
    host = platform::Ref<TaskManager>(&object.AddComponent<TaskManager>());
  }
  return *host.Get();
}

std::shared_ptr<TaskManager::TaskState> TaskManager::CreateTask(platform::Routine routine) {
  Host();
  return std::make_shared<TaskState>(TaskState::Key{}, std::move(routine));
}

void TaskManager::ClearTask(TaskState& state) {
  state.routine_ = platform::Routine();
  state.running_ = false;
  state.paused_ = false;
  state.stopped_ = false;
  state.Finished.RemoveAllListeners();
  state.owner_.reset();
}

void TaskManager::ReuseTask(TaskState& state, platform::Routine routine) {
  Host();
  ClearTask(state);
  state.routine_ = std::move(routine);
}

void TaskManager::TaskState::Start() {
  running_ = true;
  // A task started after its scene ended runs on the new scene's host.
  Host().StartRoutine(CallWrapper(shared_from_this(), owner_.lock()));
}

void TaskManager::TaskState::Stop() {
  running_ = false;
  stopped_ = true;
}

platform::Routine TaskManager::TaskState::CallWrapper(std::shared_ptr<TaskState> self,
                                                      std::shared_ptr<void> owner) {
  (void)owner;  // held by this frame so the task outlives its run
  // The routine is never touched in the frame in which the task starts. A driver started from a
  // tick of this frame can be resumed later in the same frame, so wait for the frame to change.
  const int64_t startFrame = platform::Time::FrameCount();
  do {
    co_yield platform::Wait::NextFrame();
  } while (platform::Time::FrameCount() == startFrame);
  platform::Routine& routine = self->routine_;
  while (self->running_) {
    if (self->paused_) {
      co_yield platform::Wait::NextFrame();
    } else if (routine.Step()) {
      // The routine's own waits hold the driver.
      co_yield routine.Current();
    } else {
      self->running_ = false;
    }
  }
  self->Finished.Invoke(self->stopped_);
}

}  // namespace framework::Tween
