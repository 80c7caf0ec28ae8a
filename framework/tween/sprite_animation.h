#pragma once

#include <memory>

#include "framework/tween/animation_type.h"
#include "framework/tween/easing.h"
#include "framework/tween/task.h"
#include "platform/assets/field_visitor.h"
#include "platform/loop/routine.h"
#include "platform/render/components/sprite_renderer.h"
#include "platform/scene/ref.h"

namespace framework::Tween {

// One sprite tween of float values (a colour channel), edited as a list element of a
// TweenAnimator.
class SpriteAnimation : public platform::Reflected {
 public:
  void Fields(platform::FieldVisitor& visitor) override;

  // Animate::Sprite<float> over the record's fields. The Color kind cannot take floats and
  // throws TypeConversion::InvalidConversion; a missing `element` throws std::invalid_argument.
  std::shared_ptr<Task> Play();

  platform::Ref<platform::SpriteRenderer> element;
  float duration = 0.0f;
  AnimationType::Sprite animationType = AnimationType::Sprite::Color;
  float from = 0.0f;
  float to = 0.0f;
  Easing::Type easing = Easing::Type::Linear;
  // Read only by the delayed play, which nothing starts yet.
  float delay = 0.0f;

 private:
  // Waits `seconds` of frame time, then plays with the fields as they are at that moment.
  // The record must outlive the wait.
  platform::Routine PlayWithDelay(float seconds);
};

}  // namespace framework::Tween
