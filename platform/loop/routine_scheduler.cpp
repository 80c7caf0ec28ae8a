/*
 * Keeps coroutines in reusable slots and steps each one again once the wait it yielded is over.
 * Start fills a slot and steps it; after a step, StepSlot either parks the slot's index in the
 * list that matches its Wait or finishes it, which frees the slot and wakes the routines waiting
 * on it. The frame loop drives the rest through ResumeAfterPhysicsStep and ResumeFrame. The lists
 * hold indexes, not references, because a step can start routines and so move the slots.
 */
#include "platform/loop/routine_scheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/scene/component.h"

namespace platform {
namespace {

void LogRoutineError(const char* what) { Log::Error(std::string("routine failed: ") + what); }

}  // namespace

RoutineScheduler::RoutineScheduler() {
  // Room for the routines of a busy scene from the start, so starting and parking them in play
  // does not grow the lists.
  constexpr size_t kReservedRoutines = 128;
  slots_.reserve(kReservedRoutines);
  for (auto* list : {&freeSlots_, &waitingFrame_, &waitingPhysics_, &waitingSeconds_, &waitingRoutine_, &scratch_,
                     &finishedScratch_}) {
    list->reserve(kReservedRoutines);
  }
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  if (!routine.Valid()) return {};
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slots_.emplace_back();
    index = static_cast<uint32_t>(slots_.size() - 1);
  }
  Slot& slot = slots_[index];
  slot.routine = std::move(routine);
  slot.owner = Ref<Component>(&owner);
  slot.active = true;
  ++running_;
  // Taken before the step, which may end the routine and bump the slot's generation. A routine
  // without a yield started at generation 1 leaves the slot at 2, so the returned handle already
  // reads as not running.
  const RoutineHandle handle{index, slot.generation};
  StepSlot(index);
  return handle;
}

// A routine asked to stop during its own step counts as over here, although its slot stays active
// until that step returns.
bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  return handle.generation != 0 && handle.index < slots_.size() &&
         slots_[handle.index].active && !slots_[handle.index].stopRequested &&
         slots_[handle.index].generation == handle.generation;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (IsRunning(handle)) Finish(handle.index);
}

void RoutineScheduler::StopAllOf(const Component& owner) {
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].active && slots_[i].owner.Get() == &owner) Finish(i, false);
  }
}

void RoutineScheduler::StopAll() {
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].active) Finish(i, false);
  }
}

void RoutineScheduler::StepSlot(uint32_t index) {
  bool more = false;
  slots_[index].executing = true;
  try {
    // If Step() throws, `more` stays false, so a failed routine is finished like one that ended
    // and its waiters go on.
    more = slots_[index].routine.Step();
  } catch (const std::exception& error) {
    LogRoutineError(error.what());
  } catch (...) {
    LogRoutineError("unknown error");
  }
  slots_[index].executing = false;
  // The routine may have stopped itself (or its owner) while it ran.
  if (slots_[index].stopRequested || !more) {
    Finish(index);
  } else {
    Park(index);
  }
}


void RoutineScheduler::Park(uint32_t index) {
  Slot& slot = slots_[index];
  switch (slot.wait.kind = slot.routine.Current().kind; slot.wait.kind) {
    case Wait::Kind::NextFrame:
      slot.parkedFrame = Time::FrameCount();
      waitingFrame_.push_back(index);
      break;
    case Wait::Kind::NextPhysicsStep:
      waitingPhysics_.push_back(index);
      break;
    case Wait::Kind::Seconds:
      slot.wait = slot.routine.Current();
      // Counts from the time given to the last ResumeFrame: parked at 2.0 with a wait of 0.5, it
      // is due in the first frame whose scene time is at least 2.5.
      slot.resumeAt = sceneTime_ + slot.wait.seconds;
      waitingSeconds_.push_back(index);
      break;
    case Wait::Kind::Routine:
      slot.wait = slot.routine.Current();
      if (IsRunning(slot.wait.routine)) {
        waitingRoutine_.push_back(index);
      } else {
        // Waiting on something already over resumes on the next frame.
        slot.wait = Wait::NextFrame();
        slot.parkedFrame = Time::FrameCount();
        waitingFrame_.push_back(index);
      }
      break;
  }
}

void RoutineScheduler::Finish(uint32_t index, bool wakeWaiters) {
  Slot& slot = slots_[index];
  if (!slot.active) return;
  // Destroying a coroutine frame while it runs is undefined, so the stop is only noted and
  // StepSlot finishes the slot after the step. A teardown mark sticks, even when a plain stop came
  // first.
  if (slot.executing) {
    slot.stopRequested = true;
    slot.abandoned = slot.abandoned || !wakeWaiters;
    return;
  }
  wakeWaiters = wakeWaiters && !slot.abandoned;
  slot.stopRequested = false;
  slot.abandoned = false;
  const RoutineHandle finished{index, slot.generation};
  slot.active = false;
  slot.routine = Routine();
  slot.owner = nullptr;
  // Makes old handles to this slot stale; on wraparound 0 is skipped because it means no routine.
  if (++slot.generation == 0) slot.generation = 1;
  freeSlots_.push_back(index);
  --running_;
  if (wakeWaiters) ResumeWaitersOf(finished);
}

void RoutineScheduler::ResumeWaitersOf(RoutineHandle finished) {
  if (waitingRoutine_.empty()) return;
  // Collect first: stepping a waiter can change the waiting list.
  std::vector<uint32_t> ready;
  for (size_t i = 0; i < waitingRoutine_.size();) {
    const uint32_t index = waitingRoutine_[i];
    if (slots_[index].active && slots_[index].wait.routine == finished) {
      ready.push_back(index);
      // Fills the gap with the last entry, so `i` stays put to check that one too. This upsets the
      // order: 5, 2, 9 all waiting are collected as 5, 9, 2, and the sort below makes it 2, 5, 9.
      waitingRoutine_[i] = waitingRoutine_.back();
      waitingRoutine_.pop_back();
    } else {
      ++i;
    }
  }
  std::sort(ready.begin(), ready.end());
  for (uint32_t index : ready) {
    // An earlier waiter may have stopped this one in the meantime.
    if (slots_[index].active) StepSlot(index);
  }
}

void RoutineScheduler::ResumeList(std::vector<uint32_t>& list, std::vector<uint32_t>& scratch,
                                  bool frameWait) {
  // Routines that yield again during this pass go back into `list` for the next pass.
  scratch.swap(list);
  list.clear();
  const int64_t frame = Time::FrameCount();
  for (uint32_t index : scratch) {
    Slot& slot = slots_[index];
    if (!slot.active) continue;
    // Parked in frame 10, a routine is held back in a pass of frame 10 and stepped in frame 11.
    if (frameWait && slot.parkedFrame >= frame) {
      // Asked for the next frame during this one (started by a tick): not yet.
      list.push_back(index);
      continue;
    }
    if (!slot.owner.IsPresent()) {
      Finish(index, false);
      continue;
    }
    StepSlot(index);
  }
  scratch.clear();
}

void RoutineScheduler::ResumeAfterPhysicsStep() { ResumeList(waitingPhysics_, scratch_, false); }

void RoutineScheduler::ResumeFrame(double sceneTime) {
  // Set before anything is stepped, since Park measures new timed waits from it.
  sceneTime_ = sceneTime;
  // Timed waits whose moment has come join this frame's pass, in the order they started waiting.
  for (size_t i = 0; i < waitingSeconds_.size();) {
    const uint32_t index = waitingSeconds_[i];
    if (!slots_[index].active) {
      waitingSeconds_.erase(waitingSeconds_.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (slots_[index].resumeAt <= sceneTime_) {
      slots_[index].parkedFrame = -1;  // due now
      waitingFrame_.push_back(index);
      // Erasing instead of swapping with the last entry keeps the waiting order.
      waitingSeconds_.erase(waitingSeconds_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  ResumeList(waitingFrame_, finishedScratch_, true);
}

}  // namespace platform
