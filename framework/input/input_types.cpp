// Registers the input components and their bindable operations.
#include "framework/input/input_types.h"

#include "framework/input/input_controller.h"
#include "framework/input/touch_joystick.h"
#include "platform/assets/type_registry.h"

namespace framework {

void RegisterInputTypes(platform::TypeRegistry& registry) {
  registry.Register<InputController>();
  registry.Register<TouchJoystick>();
  registry.RegisterMethod<InputController>("ReleaseDrag", &InputController::ReleaseDrag);
}

}  // namespace framework
