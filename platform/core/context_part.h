#pragma once

namespace platform {

// State of a higher engine module, or of the layers above the engine, that an EngineContext
// owns without knowing its type (see EngineContext::Part).
class ContextPart {
 public:
  virtual ~ContextPart() = default;
};

}  // namespace platform
