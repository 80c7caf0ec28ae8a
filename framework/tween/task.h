#pragma once

#include <functional>
#include <memory>

#include "framework/tween/task_manager.h"
#include "platform/loop/routine.h"
#include "platform/scene/event.h"

namespace framework::Tween {

// The handle of one routine run under the frame loop: start it (at once or after a delay), pause,
// resume or stop it, and learn when it has ended. Shared by reference; a task whose handle was
// dropped still runs to its end and raises its events.
class Task {
  struct Key {
    explicit Key() = default;
  };

 public:
  using FinishedHandler = std::function<void(bool manual)>;

  // Wraps `routine`; with autoStart it starts once `delay` seconds of physics time have passed
  // (a delay of 0 or less starts it inside this call). The routine is not advanced before the
  // next frame, so listeners added right after this call always hear the end.
  static std::shared_ptr<Task> Create(platform::Routine routine, bool autoStart = true,
                                      float delay = 0.0f);
  // A task without a routine that is not started.
  static std::shared_ptr<Task> Create();

  Task(Key, platform::Routine routine);
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;

  // Raised once when a run ends; manual is true when it ended because of Stop.
  platform::Event<bool> Finished;
  // Called once when a run ends, whether it ran out or was stopped; before Finished.
  platform::Event<> OnComplete;

  bool Running() const { return task_->Running(); }
  bool Paused() const { return task_->Paused(); }

  void Start() { task_->Start(); }
  void Stop() { task_->Stop(); }
  void Pause() { task_->Pause(); }
  void Unpause() { task_->Unpause(); }

 private:
  static std::shared_ptr<Task> Wrap(platform::Routine routine);
  // Called instead of deleting a task whose last handle went: it waits, with its state, for the
  // next Create.
  static void Recycle(Task* task);
  // Runs on the static routine host: waits for the physics-time wait `wait`, then starts the task.
  static platform::Routine DelayedStart(std::shared_ptr<Task> task, platform::RoutineHandle wait);
  void TaskFinished(bool manual);

  std::shared_ptr<TaskManager::TaskState> task_;
};

}  // namespace framework::Tween
