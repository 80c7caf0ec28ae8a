/*
 * Starts the tweens set up in the editor, either from a key press checked each frame or from a
 * direct call. Both ways end in Play, which reads the two list flags at that moment, so a
 * switched-off list is still kept and saved but starts nothing.
 */
#include "framework/tween/tween_animator.h"

#include "framework/tween/tween_enum_traits.h"

namespace framework::Tween {

void TweenAnimator::Fields(platform::FieldVisitor& visitor) {
  Field(visitor, "hasTransformAnimations", hasTransformAnimations);
  Field(visitor, "transformAnims", transformAnims);
  Field(visitor, "hasSpriteAnimations", hasSpriteAnimations);
  Field(visitor, "spriteAnims", spriteAnims);
  Field(visitor, "debugKey", debugKey);
}

void TweenAnimator::OnFrame() {
  if (platform::Input::GetKeyDown(debugKey)) Play();
}

void TweenAnimator::Play() {
  if (hasTransformAnimations) {
    for (TransformAnimation& animation : transformAnims) animation.Play();
  }
  if (hasSpriteAnimations) {
    for (SpriteAnimation& animation : spriteAnims) animation.Play();
  }
}

}  // namespace framework::Tween
