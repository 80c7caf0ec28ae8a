#pragma once

#include "platform/core/engine_context.h"

namespace platform {

// A fresh engine context, current for this object's lifetime; the one current before comes back
// at the end. Declare it before anything that makes objects in it, so they go first.
class ScopedEngineContext {
 public:
  ScopedEngineContext() : previous_(EngineContext::MakeCurrent(&context_)) {}
  ~ScopedEngineContext() { EngineContext::MakeCurrent(previous_); }
  ScopedEngineContext(const ScopedEngineContext&) = delete;
  ScopedEngineContext& operator=(const ScopedEngineContext&) = delete;

  EngineContext& Context() { return context_; }

 private:
  EngineContext context_;
  EngineContext* previous_;
};

}  // namespace platform
