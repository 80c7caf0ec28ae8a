/*
 * Polls one key each frame and, on a press, starts a transform tween through one of two
 * Animate::Transform overloads. The chosen overload also decides what `duration` means. The end is
 * logged by a callback passed in at the start and by a listener added to the returned task.
 */
#include "framework/tween/tween_basic.h"

#include <stdexcept>

#include "framework/tween/animate.h"
#include "framework/tween/tween_enum_traits.h"
#include "platform/core/log.h"

namespace framework::Tween {

void TweenBasic::Fields(platform::FieldVisitor& visitor) {
  Field(visitor, "objectToAnimate", objectToAnimate);
  Field(visitor, "animationType", animationType);
  Field(visitor, "easing", easing);
  Field(visitor, "fromCurrentTransform", fromCurrentTransform);
  Field(visitor, "from", from);
  Field(visitor, "to", to);
  Field(visitor, "duration", duration);
  Field(visitor, "keyCode", keyCode);
}

void TweenBasic::OnFrame() {
  if (!platform::Input::GetKeyDown(keyCode)) return;
  // Tested only after a key press, so an unset reference stays silent until then.
  if (!objectToAnimate) throw std::invalid_argument("TweenBasic: no object to animate");
  platform::Transform& target = *objectToAnimate.Get();
  // A Move over 6 units with `duration` 2 lasts 3 seconds in Speed mode, but 2 seconds when it
  // starts from `from`.
  const Animate::TaskPtr task =
      fromCurrentTransform
          ? Animate::Transform(target, animationType, to, duration, easing, Animate::Mode::Speed,
                               &TweenBasic::AnimationCallback)
          : Animate::Transform(target, animationType, from, to, duration, easing,
                               &TweenBasic::AnimationCallback);
  task->OnComplete.AddListener(&TweenBasic::AnimationOnCompleteEvent);
}

void TweenBasic::AnimationCallback() { platform::Log::Info("End Callback"); }

void TweenBasic::AnimationOnCompleteEvent() { platform::Log::Info("Completed Animation Event"); }

}  // namespace framework::Tween
