#pragma once

#include "platform/scene/event.h"
#include "platform/scene/scene_object.h"

namespace framework {

// An editor-bound event carrying a scene object (the input controller's drag event).
class SceneObjectEvent : public platform::Event<platform::SceneObject*> {};

}  // namespace framework
