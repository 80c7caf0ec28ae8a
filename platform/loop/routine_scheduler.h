#pragma once

#include <vector>

#include "platform/loop/routine.h"
#include "platform/scene/ref.h"

namespace platform {

class Component;

// Runs the routines started on the components of one scene and resumes each after the wait it
// yielded. Slots are recycled, so resuming and restarting allocate nothing once warmed up.
class RoutineScheduler {
 public:
  RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the first step at once, inside this call.
  RoutineHandle Start(Component& owner, Routine routine);
  // Stops one routine; routines waiting on it go on, as when it ends.
  void Stop(RoutineHandle handle);
  // Teardown: the owner is destroyed or deactivated, or the scene ends. These routines stop
  // without finishing, so nothing waiting on them is resumed.
  void StopAllOf(const Component& owner);
  void StopAll();
  bool IsRunning(RoutineHandle handle) const;
  size_t RunningCount() const { return running_; }

  // Frame loop entry points.
  void ResumeAfterPhysicsStep();
  void ResumeFrame(double sceneTime);

 private:
  struct Slot {
    Routine routine;
    Ref<Component> owner;
    Wait wait{};
    double resumeAt = 0.0;
    int64_t parkedFrame = 0;  // frame in which it last asked for the next frame
    uint32_t generation = 1;
    bool active = false;
    bool executing = false;      // inside Step(): its frame must not be destroyed yet
    bool stopRequested = false;  // stopped while executing
    bool abandoned = false;      // that stop was a teardown: wake no waiters
  };

  void StepSlot(uint32_t index);
  void Park(uint32_t index);
  // Ends a slot; `wakeWaiters` false for a teardown, which resumes nothing.
  void Finish(uint32_t index, bool wakeWaiters = true);
  void ResumeWaitersOf(RoutineHandle finished);
  void ResumeList(std::vector<uint32_t>& list, std::vector<uint32_t>& scratch, bool frameWait);

  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<uint32_t> waitingFrame_;
  std::vector<uint32_t> waitingPhysics_;
  std::vector<uint32_t> waitingSeconds_;
  std::vector<uint32_t> waitingRoutine_;
  std::vector<uint32_t> scratch_;
  std::vector<uint32_t> finishedScratch_;
  double sceneTime_ = 0.0;
  size_t running_ = 0;
};

}  // namespace platform
