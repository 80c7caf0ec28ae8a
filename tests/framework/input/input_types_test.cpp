/*
 * Registers the input types in an empty registry and checks that both components can be created by
 * name with the right class, and that ReleaseDrag can be looked up as a method by name.
 */
#include <gtest/gtest.h>

#include "framework/input/input_controller.h"
#include "framework/input/input_types.h"
#include "framework/input/touch_joystick.h"
#include "platform/assets/type_registry.h"

namespace framework {
namespace {

TEST(InputTypesTest, ComponentsAndReleaseDragAreRegistered) {
  platform::TypeRegistry registry;
  RegisterInputTypes(registry);
  EXPECT_NE(dynamic_cast<InputController*>(registry.CreateComponent("InputController").get()),
            nullptr);
  EXPECT_NE(dynamic_cast<TouchJoystick*>(registry.CreateComponent("TouchJoystick").get()), nullptr);
  EXPECT_NE(registry.FindMethod("InputController.ReleaseDrag"), nullptr);
}

}  // namespace
}  // namespace framework
