#pragma once

#include "platform/loop/wait.h"

namespace framework {

// Timed waits run on the static routine host. A routine that yields Wait::For(handle) on the
// returned handle resumes when the wait has ended.
class TimeManager {
 public:
  // Ends on the first frame on which the frame steps since its start reach `seconds`.
  static platform::RoutineHandle Wait(float seconds);
  // The same, counting physics steps.
  static platform::RoutineHandle WaitFixed(float seconds);
};

}  // namespace framework
