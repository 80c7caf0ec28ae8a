#pragma once

#include <functional>
#include <memory>

#include "framework/foundation/framework_context.h"
#include "platform/loop/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/ref.h"

namespace framework::Tween {

// Hosts the driver routines of all tasks. One copy is built on demand, on a scene object named
// "TaskManager" in the active scene; it ends with that scene, and the next task builds a new one.
class TaskManager : public platform::Component {
 public:
  // The flags of one task and the driver that steps its routine while honouring pause and stop.
  class TaskState : public std::enable_shared_from_this<TaskState> {
    struct Key {
      explicit Key() = default;
    };
    friend class TaskManager;

    // Read by the driver at every resume: kept together at the front of the object.
    platform::Routine routine_;
    bool running_ = false;
    bool paused_ = false;
    bool stopped_ = false;  // never cleared: a later run of a stopped task reports manual too

   public:
    using FinishedHandler = std::function<void(bool manual)>;

    // Built through TaskManager::CreateTask, which makes sure a host exists.
    TaskState(Key, platform::Routine routine) : routine_(std::move(routine)) {}
    TaskState(const TaskState&) = delete;
    TaskState& operator=(const TaskState&) = delete;

    // Raised once at the end of each run: manual is true when the task had been stopped.
    platform::Event<bool> Finished;

    bool Running() const { return running_; }
    bool Paused() const { return paused_; }

    // Starts a driver on the host. Does not check whether one already runs: each driver raises
    // Finished at its own end.
    void Start();
    // The driver notices at its next resume, abandons the routine and raises Finished(true).
    void Stop();
    void Pause() { paused_ = true; }
    void Unpause() { paused_ = false; }

    // The object kept alive while a driver runs (the Task whose handle the caller may drop).
    void SetOwner(std::weak_ptr<void> owner) { owner_ = std::move(owner); }

   private:
    static platform::Routine CallWrapper(std::shared_ptr<TaskState> self,
                                         std::shared_ptr<void> owner);

    std::weak_ptr<void> owner_;
  };

  static constexpr const char* kTypeName = "TaskManager";

  const char* TypeName() const override { return kTypeName; }

  // A new task state for `routine`; builds the host if there is none.
  static std::shared_ptr<TaskState> CreateTask(platform::Routine routine);
  // Empties a finished state that nothing but its task holds: no routine, not running, not
  // paused, not stopped, no listeners and no owner.
  static void ClearTask(TaskState& state);
  // Readies a cleared state for `routine`, as CreateTask would build it (the host too).
  static void ReuseTask(TaskState& state, platform::Routine routine);

  // The registered host (possibly destroyed, nullptr before the first task), for tests.
  static TaskManager* Registered() { return FrameworkContext::Current().Peek<TaskManager>().Get(); }

 private:
  // The live host, built in the active scene when missing. Throws when no scene is active.
  static TaskManager& Host();
};

}  // namespace framework::Tween
