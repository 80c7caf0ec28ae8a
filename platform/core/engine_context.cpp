#include "platform/core/engine_context.h"

namespace platform {

namespace {
// The default context is never destroyed: objects in static storage may still release their
// handles while the process exits.
EngineContext& DefaultContext() {
  static EngineContext* context = new EngineContext();
  return *context;
}
}  // namespace

EngineContext& EngineContext::MakeDefaultCurrent() {
  current_ = &DefaultContext();
  return *current_;
}

EngineContext* EngineContext::MakeCurrent(EngineContext* context) {
  EngineContext* previous = &Current();
  current_ = context ? context : &DefaultContext();
  return previous;
}

}  // namespace platform
