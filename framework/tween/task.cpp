#include "framework/tween/task.h"

#include "framework/foundation/static_routine_host.h"
#include "framework/foundation/time_manager.h"
#include "platform/scene/scene.h"

namespace framework::Tween {
namespace {

bool WaitStillRunning(platform::RoutineHandle wait) {
  const StaticRoutineHost* host = StaticRoutineHost::Registered();
  return wait && host && host->IsAlive() && host->GetScene().Routines().IsRunning(wait);
}

}  // namespace

Task::Task(Key, platform::Routine routine) : task_(TaskManager::CreateTask(std::move(routine))) {}

std::shared_ptr<Task> Task::Wrap(platform::Routine routine) {
  auto task = std::make_shared<Task>(Key{}, std::move(routine));
  task->task_->SetOwner(task);
  // The state is owned by this task, so it never calls a task that is gone.
  Task* self = task.get();
  task->task_->Finished.AddListener([self](bool manual) { self->TaskFinished(manual); });
  return task;
}

std::shared_ptr<Task> Task::Create(platform::Routine routine, bool autoStart, float delay) {
  std::shared_ptr<Task> task = Wrap(std::move(routine));
  if (!autoStart) return task;
  const platform::RoutineHandle wait = TimeManager::WaitFixed(delay);
  // A wait that ended inside its start (no delay) must not cost an extra frame.
  if (WaitStillRunning(wait)) {
    StaticRoutineHost::Start(DelayedStart(task, wait));
  } else {
    task->Start();
  }
  return task;
}

std::shared_ptr<Task> Task::Create() { return Wrap(platform::Routine()); }

platform::Routine Task::DelayedStart(std::shared_ptr<Task> task, platform::RoutineHandle wait) {
  co_yield platform::Wait::For(wait);
  task->Start();
}

void Task::TaskFinished(bool manual) {
  OnComplete.Invoke();
  Finished.Invoke(manual);
}

}  // namespace framework::Tween
