#pragma once

#include <cstdint>

#include "platform/scene/event.h"

namespace framework {

// An editor-bound event carrying a 32-bit signed integer.
class IntEvent : public platform::Event<int32_t> {};

}  // namespace framework
