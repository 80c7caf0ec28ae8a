#pragma once

#include <cstdint>
#include <string>

namespace platform {

// What a bindable operation takes, or what an event passes on: nothing, or one plain value.
enum class ArgKind { None, Int, Float, Bool, String };
const char* ArgKindName(ArgKind kind);

// One argument on its way from a raised event to a bound operation. Holds no copies, so raising a
// bound event allocates nothing.
struct MethodArg {
  ArgKind kind = ArgKind::None;
  int32_t intValue = 0;
  float floatValue = 0.0f;
  bool boolValue = false;
  const std::string* stringValue = nullptr;
};

}  // namespace platform
