#pragma once

#include <memory>

#include "framework/tween/animation_type.h"
#include "framework/tween/easing.h"
#include "framework/tween/task.h"
#include "platform/assets/field_visitor.h"
#include "platform/core/math.h"
#include "platform/loop/routine.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"

namespace framework::Tween {

// One transform tween, edited as a list element of a TweenAnimator.
class TransformAnimation : public platform::Reflected {
 public:
  void Fields(platform::FieldVisitor& visitor) override;

  // Animate::Transform over the record's fields, from `from` to `to` in `duration` seconds.
  // Throws std::invalid_argument when `element` is not set.
  std::shared_ptr<Task> Play();

  platform::Ref<platform::Transform> element;
  float duration = 0.0f;
  AnimationType::Transform animationType = AnimationType::Transform::Move;
  platform::Vec3 from{0.0f};
  platform::Vec3 to{0.0f};
  Easing::Type easing = Easing::Type::Linear;
  // Read only by the delayed play, which nothing starts yet.
  float delay = 0.0f;

 private:
  // Waits `seconds` of frame time, then plays with the fields as they are at that moment.
  // The record must outlive the wait.
  platform::Routine PlayWithDelay(float seconds);
};

}  // namespace framework::Tween
