#include "platform/core/engine_context.h"

namespace platform {

EngineContext* EngineContext::MakeCurrent(EngineContext* context) {
  EngineContext* previous = current_;
  current_ = context ? context : &detail::defaultEngineContext.context;
  return previous;
}

}  // namespace platform
