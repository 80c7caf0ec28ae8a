#include "platform/core/engine_context.h"

namespace platform {

namespace {
EngineContext& DefaultContext() {
#if HEXGROVE_CONSTANT_DEFAULT_CONTEXT
  return detail::defaultEngineContext.context;
#else
  // Never destroyed: objects in static storage may still release their handles at exit.
  static EngineContext* context = new EngineContext();
  return *context;
#endif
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
