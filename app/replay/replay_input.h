#pragma once

#include "platform/input/input.h"

namespace app {

// The input back end of a replay: hands the latch exactly what was recorded for the frame.
class ReplayInput : public platform::InputBackend {
 public:
  void Set(const platform::RawInput& input) { next_ = input; }
  platform::RawInput Collect() override { return next_; }

 private:
  platform::RawInput next_;
};

}  // namespace app
