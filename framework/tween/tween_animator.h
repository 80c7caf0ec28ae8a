#pragma once

#include <vector>

#include "framework/tween/sprite_animation.h"
#include "framework/tween/transform_animation.h"
#include "platform/input/input.h"
#include "platform/scene/component.h"

namespace framework::Tween {

// Plays lists of transform and sprite tweens set up in the editor, all in the same frame, when
// `debugKey` is pressed or Play is called (for instance from an editor-bound event).
class TweenAnimator : public platform::Component {
 public:
  static constexpr const char* kTypeName = "TweenAnimator";
  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& visitor) override;

  void OnFrame() override;

  // Plays every element of the enabled lists, transform tweens first, in list order. The
  // elements' delays are not used. A failing element stops the rest of the call.
  void Play();

  bool hasTransformAnimations = false;
  std::vector<TransformAnimation> transformAnims;
  bool hasSpriteAnimations = false;
  std::vector<SpriteAnimation> spriteAnims;
  platform::Key debugKey = platform::Key::W;
};

}  // namespace framework::Tween
