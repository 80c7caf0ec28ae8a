#include "framework/tween/task.h"

#include <vector>

#include "framework/foundation/static_routine_host.h"
#include "framework/foundation/time_manager.h"
#include "platform/scene/scene.h"

namespace framework::Tween {
namespace {

bool WaitStillRunning(platform::RoutineHandle wait) {
  const StaticRoutineHost* host = StaticRoutineHost::Registered();
  return wait && host && host->IsAlive() && host->GetScene().Routines().IsRunning(wait);
}

// Room the free lists have from the start: recycling a task does not grow them in play.
constexpr size_t kReservedTasks = 64;

// Tasks whose last handle went, each with its state: the next tasks are made from them, so
// starting a tween in play allocates nothing once as many have run at once as ever will.
// Never freed: a handle released while the process ends must still find the list.
std::vector<Task*>& IdleTasks() {
  static auto* idle = [] {
    auto* list = new std::vector<Task*>();
    list->reserve(kReservedTasks);
    return list;
  }();
  return *idle;
}

// Hands out the control blocks of task handles from a free list of blocks of one size.
template <typename T>
struct RecyclingAllocator {
  using value_type = T;
  RecyclingAllocator() = default;
  template <typename U>
  RecyclingAllocator(const RecyclingAllocator<U>&) {}

  static std::vector<void*>& FreeBlocks() {
    static auto* blocks = [] {
      auto* list = new std::vector<void*>();
      list->reserve(kReservedTasks);
      return list;
    }();
    return *blocks;
  }
  T* allocate(std::size_t count) {
    std::vector<void*>& blocks = FreeBlocks();
    if (count != 1 || blocks.empty()) return static_cast<T*>(::operator new(count * sizeof(T)));
    void* block = blocks.back();
    blocks.pop_back();
    return static_cast<T*>(block);
  }
  void deallocate(T* block, std::size_t count) {
    if (count != 1) {
      ::operator delete(block);
      return;
    }
    try {
      FreeBlocks().push_back(block);
    } catch (...) {
      ::operator delete(block);
    }
  }
  template <typename U>
  bool operator==(const RecyclingAllocator<U>&) const {
    return true;
  }
};

}  // namespace

Task::Task(Key, platform::Routine routine) : task_(TaskManager::CreateTask(std::move(routine))) {}

void Task::Recycle(Task* task) {
  task->OnComplete.RemoveAllListeners();
  task->Finished.RemoveAllListeners();
  // Drops the finished routine (its frame goes back to the routine pool) and the old listeners.
  TaskManager::ClearTask(*task->task_);
  try {
    IdleTasks().push_back(task);
  } catch (...) {
    delete task;
  }
}

std::shared_ptr<Task> Task::Wrap(platform::Routine routine) {
  std::vector<Task*>& idle = IdleTasks();
  Task* made = nullptr;
  if (idle.empty()) {
    made = new Task(Key{}, std::move(routine));
  } else {
    made = idle.back();
    idle.pop_back();
    TaskManager::ReuseTask(*made->task_, std::move(routine));
  }
  std::shared_ptr<Task> task(made, &Task::Recycle, RecyclingAllocator<Task>());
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
