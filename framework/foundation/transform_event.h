#pragma once

#include "platform/scene/event.h"
#include "platform/scene/transform.h"

namespace framework {

// An editor-bound event carrying a transform.
class TransformEvent : public platform::Event<platform::Transform*> {};

}  // namespace framework
