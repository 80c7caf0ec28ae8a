#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "framework/tween/animation_type.h"
#include "framework/tween/easing.h"
#include "framework/tween/task.h"
#include "framework/tween/type_conversion.h"
#include "platform/core/color.h"
#include "platform/core/math.h"
#include "platform/loop/routine.h"

namespace platform {
class MeshRenderer;
class Panel;
class PostProcessVolume;
class SkinnedMeshRenderer;
class SpriteRenderer;
class Transform;
}  // namespace platform

namespace framework::Tween {

// Eased animation of one value of a scene element from a start to an end value. Every operation
// wraps its routine in a Task that starts at once and returns it; the first step comes no earlier
// than the next frame, so callers can add OnComplete listeners right after the call. Animations
// advance once per physics step, count time in physics-step lengths and write the end value
// exactly at their last step. `callback` (may be empty) is called once at the natural end, right
// after the end value is written, before the task's OnComplete.
//
// An animated element that is destroyed mid-run makes the next write fail: the run ends there
// without end value, callback or task event.
class Animate {
 public:
  // How the `duration` argument of some Transform forms is read. Any value other than Time is
  // a speed.
  enum class Mode : int32_t {
    Time = 0,   // seconds
    Speed = 1,  // units (or degrees) per second
  };

  using Callback = std::function<void()>;
  using TaskPtr = std::shared_ptr<Task>;

  // World y from its value now to `to`; x and z follow whatever else moves the transform.
  static TaskPtr MoveY(platform::Transform& tr, float to, float duration, Easing::Type easingType,
                       Callback callback = {});

  // Local scale from its value now, or from `from`, to `to`.
  static TaskPtr Scale(platform::Transform& tr, const platform::Vec3& to, float duration,
                       Easing::Type easingType, Callback callback = {});
  static TaskPtr Scale(platform::Transform& tr, const platform::Vec3& from,
                       const platform::Vec3& to, float duration, Easing::Type easingType,
                       Callback callback = {});

  // One transform value (see AnimationType::Transform) from `from` to `to` over `duration`
  // seconds. Rotations interpolate Euler angles component by component, without wrap-around.
  static TaskPtr Transform(platform::Transform& transform, AnimationType::Transform animType,
                           const platform::Vec3& from, const platform::Vec3& to, float duration,
                           Easing::Type easingType, Callback callback = {});
  // From the value now to `to`. In Speed mode `duration` is a speed and the run lasts
  // |to - from| / speed; a speed of 0 or less throws std::invalid_argument.
  static TaskPtr Transform(platform::Transform& transform, AnimationType::Transform animType,
                           const platform::Vec3& to, float duration, Easing::Type easingType,
                           Mode mode, Callback callback = {});
  // From the value now to `target`'s value now; the target is not followed afterwards.
  static TaskPtr Transform(platform::Transform& transform, AnimationType::Transform animType,
                           const platform::Transform& target, float duration,
                           Easing::Type easingType, Mode mode, Callback callback = {});

  // Turns the world rotation by `amount` degrees about the world-space `axis`, from the rotation
  // at the first step, by spherical interpolation linear in time. `duration` is always seconds;
  // `easingType` and `mode` are not used.
  static TaskPtr RotateAround(platform::Transform& transform, float amount,
                              const platform::Vec3& axis, float duration, Easing::Type easingType,
                              Mode mode, Callback callback = {});

  // A sprite's colour (Color, with T = platform::Color) or one of its channels (R, G, B, A, with
  // T = float; the other channels are read anew at each step). Throws
  // TypeConversion::InvalidConversion at the call when T does not fit the kind.
  template <typename T>
  static TaskPtr Sprite(platform::SpriteRenderer& sprite, AnimationType::Sprite animType, T from,
                        T to, float duration, Easing::Type easingType, Callback callback = {});

  // A named property of the renderer's own material, of the kind chosen by T: platform::Color
  // (a colour property; "_Color" is the main colour), float, or int32_t (eased as a float and
  // written truncated toward zero). Any other T animates nothing and returns no task.
  template <typename T>
  static TaskPtr Material(platform::MeshRenderer& renderer, const std::string& property, T from,
                          T to, float duration, Easing::Type easingType, Callback callback = {});

  // The alpha of the renderer's main material colour; r, g, b are fixed at the call.
  static TaskPtr Opacity(platform::MeshRenderer& renderer, float from, float to, float duration,
                         Easing::Type easingType, Callback callback = {});
  static TaskPtr Opacity(platform::MeshRenderer& renderer, float to, float duration,
                         Easing::Type easingType, Callback callback = {});

  // A blend-shape weight, from `from` or from the weight now.
  static TaskPtr BlendShape(platform::SkinnedMeshRenderer& renderer, int blendShape, float from,
                            float to, float duration, Easing::Type easingType,
                            Callback callback = {});
  static TaskPtr BlendShape(platform::SkinnedMeshRenderer& renderer, int blendShape, float to,
                            float duration, Easing::Type easingType, Callback callback = {});

  // A panel's opacity from its value now.
  static TaskPtr Opacity(platform::Panel& canvasGroup, float to, float duration,
                         Easing::Type easingType, Callback callback = {});

  // The volume's colour saturation from its value now. Throws std::invalid_argument when the
  // volume has no colour-saturation setting.
  static TaskPtr Saturation(platform::PostProcessVolume& volume, float to, float duration,
                            Easing::Type easingType, Callback callback = {});

  // The value routines behind the operations; each returns a routine that has not run yet. The
  // curve is looked up at the first step (an unknown easing type fails there).
  static platform::Routine FloatAnimationRoutine(float from, float to, float duration,
                                                 Easing::Type easingType,
                                                 std::function<void(float)> result,
                                                 Callback callback);
  static platform::Routine VectorAnimationRoutine(const platform::Vec3& from,
                                                  const platform::Vec3& to, float duration,
                                                  Easing::Type easingType,
                                                  std::function<void(const platform::Vec3&)> result,
                                                  Callback callback);
  static platform::Routine ColorAnimationRoutine(const platform::Color& from,
                                                 const platform::Color& to, float duration,
                                                 Easing::Type easingType,
                                                 std::function<void(const platform::Color&)> result,
                                                 Callback callback);
  static platform::Routine RotateAroundRoutine(platform::Transform& tr, float amount,
                                               const platform::Vec3& axis, float duration,
                                               Easing::Type easingType, Callback callback = {});

 private:
  static platform::Vec3 GetTransformInitialValue(const platform::Transform& t,
                                                 AnimationType::Transform animationType);
  static TaskPtr SpriteChannel(platform::SpriteRenderer& sprite, AnimationType::Sprite channel,
                               float from, float to, float duration, Easing::Type easingType,
                               Callback callback);
  static TaskPtr SpriteColor(platform::SpriteRenderer& sprite, const platform::Color& from,
                             const platform::Color& to, float duration, Easing::Type easingType,
                             Callback callback);
  static TaskPtr MaterialColor(platform::MeshRenderer& renderer, const std::string& property,
                               const platform::Color& from, const platform::Color& to,
                               float duration, Easing::Type easingType, Callback callback);
  static TaskPtr MaterialFloat(platform::MeshRenderer& renderer, const std::string& property,
                               float from, float to, float duration, Easing::Type easingType,
                               Callback callback);
  static TaskPtr MaterialInt(platform::MeshRenderer& renderer, const std::string& property,
                             int32_t from, int32_t to, float duration, Easing::Type easingType,
                             Callback callback);
};

template <typename T>
Animate::TaskPtr Animate::Sprite(platform::SpriteRenderer& sprite, AnimationType::Sprite animType,
                                 T from, T to, float duration, Easing::Type easingType,
                                 Callback callback) {
  if (animType == AnimationType::Sprite::Color) {
    return SpriteColor(sprite, TypeConversion::Color(from), TypeConversion::Color(to), duration,
                       easingType, std::move(callback));
  }
  return SpriteChannel(sprite, animType, TypeConversion::Float(from), TypeConversion::Float(to),
                       duration, easingType, std::move(callback));
}

template <typename T>
Animate::TaskPtr Animate::Material(platform::MeshRenderer& renderer, const std::string& property,
                                   T from, T to, float duration, Easing::Type easingType,
                                   Callback callback) {
  if constexpr (std::is_same_v<T, platform::Color>) {
    return MaterialColor(renderer, property, from, to, duration, easingType, std::move(callback));
  } else if constexpr (std::is_same_v<T, float>) {
    return MaterialFloat(renderer, property, from, to, duration, easingType, std::move(callback));
  } else if constexpr (std::is_same_v<T, int32_t>) {
    return MaterialInt(renderer, property, from, to, duration, easingType, std::move(callback));
  } else {
    (void)renderer, (void)property, (void)from, (void)to, (void)duration, (void)easingType,
        (void)callback;
    return nullptr;
  }
}

}  // namespace framework::Tween
