#pragma once

#include "platform/core/engine_context.h"

namespace platform {

// Makes an existing engine context current for this object's lifetime, then brings back the one
// current before: how a host steps several games kept in contexts of their own, one after another.
class CurrentContextScope {
 public:
  explicit CurrentContextScope(EngineContext& context) : previous_(EngineContext::MakeCurrent(&context)) {}
  ~CurrentContextScope() { EngineContext::MakeCurrent(previous_); }
  CurrentContextScope(const CurrentContextScope&) = delete;
  CurrentContextScope& operator=(const CurrentContextScope&) = delete;

 private:
  EngineContext* previous_;
};

}  // namespace platform
