#pragma once

#include "platform/scene/event.h"

namespace framework {

// An editor-bound event with one argument of any type.
template <typename T>
class GenericEvent : public platform::Event<T> {};

}  // namespace framework
