/*
 * Plays a stored transform tween by handing its fields to Animate, either at once or after a wait.
 */
#include "framework/tween/transform_animation.h"

#include <stdexcept>

#include "framework/foundation/time_manager.h"
#include "framework/tween/animate.h"
#include "framework/tween/tween_enum_traits.h"

namespace framework::Tween {

void TransformAnimation::Fields(platform::FieldVisitor& visitor) {
  Field(visitor, "element", element);
  Field(visitor, "duration", duration);
  Field(visitor, "animationType", animationType);
  Field(visitor, "from", from);
  Field(visitor, "to", to);
  Field(visitor, "easing", easing);
  Field(visitor, "delay", delay);
}

std::shared_ptr<Task> TransformAnimation::Play() {
  if (!element) throw std::invalid_argument("TransformAnimation: no element to animate");
  // Starts at the stored `from`, not at the element's present value.
  return Animate::Transform(*element.Get(), animationType, from, to, duration, easing);
}

platform::Routine TransformAnimation::PlayWithDelay(float seconds) {
  co_yield platform::Wait::For(TimeManager::Wait(seconds));
  // Fields are read only now, so edits made during the wait count. The returned task is dropped,
  // yet its driver keeps it running.
  Play();
}

}  // namespace framework::Tween
