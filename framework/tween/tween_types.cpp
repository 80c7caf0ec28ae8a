// Registers the tween components and their bindable operations.
#include "framework/tween/tween_types.h"

#include "framework/tween/task_manager.h"
#include "framework/tween/tween_animator.h"
#include "framework/tween/tween_basic.h"
#include "platform/assets/type_registry.h"

namespace framework {

void RegisterTweenTypes(platform::TypeRegistry& registry) {
  using namespace Tween;
  registry.Register<TaskManager>();
  registry.Register<TweenBasic>();
  registry.Register<TweenAnimator>();
  // Bindings find the method by this string, not by its C++ name, so renaming the method is
  // harmless, while changing the string breaks scene files that use it.
  registry.RegisterMethod<TweenAnimator>("Play", &TweenAnimator::Play);
}

}  // namespace framework
