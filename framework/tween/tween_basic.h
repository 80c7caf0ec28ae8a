#pragma once

#include "framework/tween/animation_type.h"
#include "framework/tween/easing.h"
#include "platform/core/math.h"
#include "platform/input/input.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"

namespace framework::Tween {

// Plays one transform tween set up in the editor each time `keyCode` is pressed (a debug aid),
// and logs the run's two completion signals. Each press starts a further run.
class TweenBasic : public platform::Component {
 public:
  static constexpr const char* kTypeName = "TweenBasic";
  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& visitor) override;

  void OnFrame() override;

  platform::Ref<platform::Transform> objectToAnimate;
  AnimationType::Transform animationType = AnimationType::Transform::Move;
  Easing::Type easing = Easing::Type::Linear;
  // Start from the transform's value now; `duration` is then a speed in units per second.
  bool fromCurrentTransform = false;
  platform::Vec3 from{0.0f};
  platform::Vec3 to{0.0f};
  float duration = 0.0f;
  platform::Key keyCode = platform::Key::W;

 private:
  static void AnimationCallback();
  static void AnimationOnCompleteEvent();
};

}  // namespace framework::Tween
