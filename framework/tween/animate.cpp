/*
 * Builds timed animations of transforms, sprites, materials, blend shapes, panels and
 * post-processing volumes as coroutines that advance once per physics step. A value animation
 * pairs a start and an end value with a setter lambda, ValueAnimation steps between them, and Run
 * wraps the routine in a Task; RotateAround has a stepping routine of its own. Setters hold a Ref
 * to their element and check it at every write, so an element destroyed midway ends the run with
 * an exception. Bad arguments throw from the call that asks for the animation, before a task
 * exists.
 */
#include "framework/tween/animate.h"

#include <cmath>
#include <iterator>
#include <limits>

#include "platform/core/time.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/components/post_process_volume.h"
#include "platform/render/components/skinned_mesh_renderer.h"
#include "platform/render/components/sprite_renderer.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"
#include "platform/ui/components/panel.h"

namespace framework::Tween {
namespace {

using platform::Color;
using platform::Ref;
using platform::Vec3;

// Kept out of line and marked cold so that building the message stays out of the setters that run
// at every step.
[[noreturn, gnu::noinline, gnu::cold]] void ElementGone(const char* what) {
  throw std::runtime_error(std::string("Animate: the animated ") + what + " is gone");
}

// The element a setter writes to; a destroyed one fails the write and so ends the run.
template <typename T>
T& Require(const Ref<T>& element, const char* what) {
  // Tested at every write, because the element may be destroyed while the routine waits between
  // two steps.
  if (!element) [[unlikely]] ElementGone(what);
  return *element.Get();
}

using TransformSetter = void (*)(platform::Transform&, const Vec3&);

// Indexed by AnimationType::Transform; unknown kinds fall back to the world position.
constexpr TransformSetter kAnimationActions[] = {
    [](platform::Transform& t, const Vec3& v) { t.SetPosition(v); },
    [](platform::Transform& t, const Vec3& v) { t.SetLocalPosition(v); },
    [](platform::Transform& t, const Vec3& v) { t.SetEulerAngles(v); },
    [](platform::Transform& t, const Vec3& v) { t.SetLocalEulerAngles(v); },
    [](platform::Transform& t, const Vec3& v) { t.SetLocalScale(v); },
};

// The enum's number is the table index, so the order of kAnimationActions must follow the order of
// the enum. Both ends are checked because a cast can put other numbers into an enum: with five
// entries, 5 and -1 both select entry 0.
TransformSetter SetterFor(AnimationType::Transform type) {
  const auto index = static_cast<int32_t>(type);
  constexpr auto kCount = static_cast<int32_t>(std::size(kAnimationActions));
  return index >= 0 && index < kCount ? kAnimationActions[index] : kAnimationActions[0];
}

// The setter is chosen once, when the animation is built, so a step costs the Ref check and one
// call through the stored pointer.
auto TransformWriter(platform::Transform& transform, AnimationType::Transform type) {
  return [element = Ref<platform::Transform>(&transform), set = SetterFor(type)](const Vec3& v) {
    set(Require(element, "transform"), v);
  };
}

// The progress is not clamped, so a curve that overshoots carries the value past its target: from
// 0 to 10 at 1.2 gives 12. Rounding can also make the result at 1 differ slightly from `to`, which
// is why the routines write the end value itself when they finish.
float Interpolate(float from, float to, float p) { return from + p * (to - from); }
Vec3 Interpolate(const Vec3& from, const Vec3& to, float p) { return from + p * (to - from); }
Color Interpolate(const Color& from, const Color& to, float p) {
  return {Interpolate(from.r, to.r, p), Interpolate(from.g, to.g, p),
          Interpolate(from.b, to.b, p), Interpolate(from.a, to.a, p)};
}

// Eased values from `from` toward `to`, one write per physics step; exactly `to` once the
// elapsed time reaches the duration (at once for a duration of 0 or less, or not a number).
// The operations pass their setter lambdas straight in, so a step makes no extra indirect call
// and touches no separately allocated closure.
template <typename T, typename Setter>
platform::Routine ValueAnimation(T from, T to, float duration, Easing::Type easingType,
                                 Setter result, Animate::Callback callback) {
  // The end values and the setter are taken by value and so live in the coroutine's frame;
  // references to the caller's arguments would dangle once the operation that built the routine
  // has returned.
  const Easing::EasingMethod curve = Easing::GetEasing(easingType);
  float t = 0.0f;
  // Inside the loop the duration is greater than 0, so the division is defined and the progress
  // stays below 1. With a duration of 0.05 and a step of 0.02, the curve is asked at 0, 0.4 and
  // 0.8; then t reaches 0.06 and the loop ends with the write of `to`.
  while (t < duration) {
    result(Interpolate(from, to, curve(t / duration)));
    co_yield platform::Wait::NextPhysicsStep();
    // Added after the wait, so the first write shows the start of the curve. The step length is
    // read each time, so a change to it during the run is taken up.
    t += platform::Time::FixedDeltaTime();
  }
  // Written before the callback, which therefore finds the final value in place. If this write
  // throws, the callback is not called.
  result(to);
  if (callback) callback();
}

platform::Routine RotateAroundSteps(Ref<platform::Transform> element, float amount, Vec3 axis,
                                    float duration, Animate::Callback callback) {
  // Both end rotations are fixed before the first step, and each step blends between these two.
  // Adding small turns to the current rotation instead would let rounding errors pile up.
  const platform::Quat from = Require(element, "transform").Rotation();
  // The turn is applied on the world side: first the rotation now, then the world-space axis.
  const platform::Quat to = platform::math::AngleAxis(amount, axis) * from;
  float t = 0.0f;
  while (t < duration) {
    // Progress is linear here: the elapsed share goes straight into Slerp. Only the rotation is
    // written, so the transform turns in place, and a rotation set by other code during the run is
    // replaced at the next step.
    Require(element, "transform").SetRotation(platform::math::Slerp(from, to, t / duration));
    co_yield platform::Wait::NextPhysicsStep();
    t += platform::Time::FixedDeltaTime();
  }
  // Lands on the exact end rotation, also when the duration is 0 or less and the loop never ran.
  // The element is checked again because the last wait may have outlived it.
  Require(element, "transform").SetRotation(to);
  if (callback) callback();
}

// Gives the duration in the unit ValueAnimation counts in. In Time mode the number is that
// already; otherwise it is a speed and the distance between the two values decides.
float RunLength(Animate::Mode mode, float durationOrSpeed, const Vec3& from, const Vec3& to) {
  if (mode == Animate::Mode::Time) return durationOrSpeed;
  // A speed of 0 would leave the value at its start for ever.
  if (!(durationOrSpeed > 0.0f)) {
    // The negated comparison also brings a speed that is not a number here; a plain `<= 0` test
    // would let it through.
    throw std::invalid_argument("Animate.Transform: a speed must be greater than 0");
  }
  // From (0, 0, 0) to (3, 4, 0) the distance is 5, so a speed of 2 gives a run of 2.5. Equal ends
  // give 0, and the target is then written at once. For the rotation kinds the distance is
  // measured between Euler angles, so the speed is in those units.
  return glm::length(to - from) / durationOrSpeed;
}

// Keeps the further Task::Create arguments in one place, so the animations that come back as tasks
// are all created alike.
Animate::TaskPtr Run(platform::Routine routine) { return Task::Create(std::move(routine), true, 0.0f); }

}  // namespace

// Reads the property that the setter of the same kind writes, so an animation without a given
// start begins where the element stands. A number outside the enum falls through to the world
// position, as it does in SetterFor; a new kind has to be added to both.
Vec3 Animate::GetTransformInitialValue(const platform::Transform& t,
                                       AnimationType::Transform animationType) {
  switch (animationType) {
    case AnimationType::Transform::MoveLocal:
      return t.LocalPosition();
    case AnimationType::Transform::Rotate:
      return t.EulerAngles();
    case AnimationType::Transform::RotateLocal:
      return t.LocalEulerAngles();
    case AnimationType::Transform::Scale:
      return t.LocalScale();
    case AnimationType::Transform::Move:
      break;
  }
  return t.Position();
}

Animate::TaskPtr Animate::MoveY(platform::Transform& tr, float to, float duration,
                                Easing::Type easingType, Callback callback) {
  auto writeY = [element = Ref<platform::Transform>(&tr)](float y) {
    platform::Transform& transform = Require(element, "transform");
    // The position is read again at each step and only y is replaced, so other code can move the
    // transform along x and z during the run.
    Vec3 position = transform.Position();
    position.y = y;
    transform.SetPosition(position);
  };
  // The start height is taken now, when the operation is called, and not at the first write.
  return Run(ValueAnimation(tr.Position().y, to, duration, easingType, std::move(writeY),
                                   std::move(callback)));
}

Animate::TaskPtr Animate::Scale(platform::Transform& tr, const Vec3& to, float duration,
                                Easing::Type easingType, Callback callback) {
  // Forwards to the overload that reads the present local scale as the start. The mode is fixed to
  // Time, so the number is never taken as a speed.
  return Transform(tr, AnimationType::Transform::Scale, to, duration, easingType, Mode::Time,
                   std::move(callback));
}

Animate::TaskPtr Animate::Scale(platform::Transform& tr, const Vec3& from, const Vec3& to,
                                float duration, Easing::Type easingType, Callback callback) {
  return Transform(tr, AnimationType::Transform::Scale, from, to, duration, easingType,
                   std::move(callback));
}

// The other Transform overloads end here, with the start value and the duration already worked
// out.
Animate::TaskPtr Animate::Transform(platform::Transform& transform,
                                    AnimationType::Transform animType, const Vec3& from,
                                    const Vec3& to, float duration, Easing::Type easingType,
                                    Callback callback) {
  return Run(ValueAnimation(from, to, duration, easingType,
                                    TransformWriter(transform, animType), std::move(callback)));
}

Animate::TaskPtr Animate::Transform(platform::Transform& transform,
                                    AnimationType::Transform animType, const Vec3& to,
                                    float duration, Easing::Type easingType, Mode mode,
                                    Callback callback) {
  // Read before the run length is worked out, because a speed needs the distance from this value
  // to the target.
  const Vec3 from = GetTransformInitialValue(transform, animType);
  return Transform(transform, animType, from, to, RunLength(mode, duration, from, to), easingType,
                   std::move(callback));
}

Animate::TaskPtr Animate::Transform(platform::Transform& transform,
                                    AnimationType::Transform animType,
                                    const platform::Transform& target, float duration,
                                    Easing::Type easingType, Mode mode, Callback callback) {
  // The target's value is read once, so the run heads for where the target stood at the call and
  // does not follow it. The same kind is read from both transforms: MoveLocal takes the target's
  // local position, which is relative to the target's own parent.
  return Transform(transform, animType, GetTransformInitialValue(target, animType), duration,
                   easingType, mode, std::move(callback));
}

Animate::TaskPtr Animate::RotateAround(platform::Transform& transform, float amount,
                                       const Vec3& axis, float duration, Easing::Type easingType,
                                       Mode /*mode*/, Callback callback) {
  return Run(RotateAroundRoutine(transform, amount, axis, duration, easingType,
                                 std::move(callback)));
}

Animate::TaskPtr Animate::SpriteChannel(platform::SpriteRenderer& sprite,
                                        AnimationType::Sprite channel, float from, float to,
                                        float duration, Easing::Type easingType,
                                        Callback callback) {
  // A pointer to member picks the channel once, so one setter serves all four. It stays null for
  // Color, which is not a single number, and for numbers outside the enum; the check after the
  // switch turns both into an exception.
  float Color::*field = nullptr;
  switch (channel) {
    case AnimationType::Sprite::R:
      field = &Color::r;
      break;
    case AnimationType::Sprite::G:
      field = &Color::g;
      break;
    case AnimationType::Sprite::B:
      field = &Color::b;
      break;
    case AnimationType::Sprite::A:
      field = &Color::a;
      break;
    case AnimationType::Sprite::Color:
      break;
  }
  if (!field) throw std::invalid_argument("Animate.Sprite: unknown sprite animation kind");
  // The other channels are read anew at every step.
  auto writeChannel = [element = Ref<platform::SpriteRenderer>(&sprite), field](float value) {
    Require(element, "sprite").color.*field = value;
  };
  return Run(ValueAnimation(from, to, duration, easingType, std::move(writeChannel),
                                   std::move(callback)));
}

Animate::TaskPtr Animate::SpriteColor(platform::SpriteRenderer& sprite, const Color& from,
                                      const Color& to, float duration, Easing::Type easingType,
                                      Callback callback) {
  // Replaces the whole colour, alpha included, so a SpriteChannel run on the same sprite at the
  // same time would have its channel overwritten.
  auto writeColor = [element = Ref<platform::SpriteRenderer>(&sprite)](const Color& value) {
    Require(element, "sprite").color = value;
  };
  return Run(ValueAnimation(from, to, duration, easingType, std::move(writeColor),
                                   std::move(callback)));
}

Animate::TaskPtr Animate::MaterialColor(platform::MeshRenderer& renderer,
                                        const std::string& property, const Color& from,
                                        const Color& to, float duration, Easing::Type easingType,
                                        Callback callback) {
  // The property name is copied into the closure, because the caller's string may be gone by the
  // next step.
  auto write = [element = Ref<platform::MeshRenderer>(&renderer), property](const Color& value) {
    Require(element, "renderer").OwnMaterial().SetColor(property, value);
  };
  return Run(ValueAnimation(from, to, duration, easingType, std::move(write),
                                   std::move(callback)));
}

Animate::TaskPtr Animate::MaterialFloat(platform::MeshRenderer& renderer,
                                        const std::string& property, float from, float to,
                                        float duration, Easing::Type easingType,
                                        Callback callback) {
  auto write = [element = Ref<platform::MeshRenderer>(&renderer), property](float value) {
    // The material is asked for at every write instead of being held, so the Ref to the renderer
    // is the one thing that can go stale, and Require checks it.
    Require(element, "renderer").OwnMaterial().SetFloat(property, value);
  };
  return Run(ValueAnimation(from, to, duration, easingType, std::move(write),
                                   std::move(callback)));
}

Animate::TaskPtr Animate::MaterialInt(platform::MeshRenderer& renderer,
                                      const std::string& property, int32_t from, int32_t to,
                                      float duration, Easing::Type easingType,
                                      Callback callback) {
  // The run counts in floats and each write turns the value back into a whole number. From 0 to 3,
  // a value of 2.9 is written as 2, so without overshoot 3 first appears when the curve reaches it
  // or at the final write.
  auto write = [element = Ref<platform::MeshRenderer>(&renderer), property](float value) {
    // Truncated toward zero; curves that overshoot are kept inside the integer range.
    constexpr float kLowest = static_cast<float>(std::numeric_limits<int32_t>::min());
    // The highest int32, 2147483647, has no exact float, so the bound is 2147483648, got by
    // negating the lowest. That is the first float too large to convert, hence the `>=` below;
    // converting an out-of-range float to an integer is undefined behaviour.
    constexpr float kAboveHighest = -kLowest;
    const float whole = std::trunc(value);
    const int32_t written = whole >= kAboveHighest ? std::numeric_limits<int32_t>::max()
                            : whole <= kLowest     ? std::numeric_limits<int32_t>::min()
                                                   : static_cast<int32_t>(whole);
    Require(element, "renderer").OwnMaterial().SetInt(property, written);
  };
  return Run(ValueAnimation(static_cast<float>(from), static_cast<float>(to), duration,
                                   easingType, std::move(write), std::move(callback)));
}

Animate::TaskPtr Animate::Opacity(platform::MeshRenderer& renderer, float from, float to,
                                  float duration, Easing::Type easingType, Callback callback) {
  // Red, green and blue are read once and used at both ends, so only alpha moves between `from`
  // and `to`. Since whole colours are written, a tint that other code gives the property during
  // the run is replaced at the next step.
  const Color now = renderer.OwnMaterial().color;
  return MaterialColor(renderer, "_Color", {now.r, now.g, now.b, from}, {now.r, now.g, now.b, to},
                       duration, easingType, std::move(callback));
}

Animate::TaskPtr Animate::Opacity(platform::MeshRenderer& renderer, float to, float duration,
                                  Easing::Type easingType, Callback callback) {
  const Color now = renderer.OwnMaterial().color;
  // The start is the present colour as a whole, so the fade begins at the current alpha and causes
  // no jump.
  return MaterialColor(renderer, "_Color", now, {now.r, now.g, now.b, to}, duration, easingType,
                       std::move(callback));
}

Animate::TaskPtr Animate::BlendShape(platform::SkinnedMeshRenderer& renderer, int blendShape,
                                     float from, float to, float duration,
                                     Easing::Type easingType, Callback callback) {
  auto write = [element = Ref<platform::SkinnedMeshRenderer>(&renderer), blendShape](float value) {
    Require(element, "renderer").SetBlendShapeWeight(blendShape, value);
  };
  return Run(ValueAnimation(from, to, duration, easingType, std::move(write),
                                   std::move(callback)));
}

Animate::TaskPtr Animate::BlendShape(platform::SkinnedMeshRenderer& renderer, int blendShape,
                                     float to, float duration, Easing::Type easingType,
                                     Callback callback) {
  // The present weight becomes the start, so the shape moves on from where it is.
  return BlendShape(renderer, blendShape, renderer.GetBlendShapeWeight(blendShape), to, duration,
                    easingType, std::move(callback));
}

Animate::TaskPtr Animate::Opacity(platform::Panel& canvasGroup, float to, float duration,
                                  Easing::Type easingType, Callback callback) {
  auto write = [element = Ref<platform::Panel>(&canvasGroup)](float value) {
    Require(element, "panel").alpha = value;
  };
  // The start is the panel's alpha at the time of the call; later steps only write alpha and never
  // read it back.
  return Run(ValueAnimation(canvasGroup.alpha, to, duration, easingType, std::move(write),
                                   std::move(callback)));
}

Animate::TaskPtr Animate::Saturation(platform::PostProcessVolume& volume, float to,
                                     float duration, Easing::Type easingType, Callback callback) {
  // Checked before the routine is built, so the caller gets the exception directly and no task is
  // created.
  if (!volume.hasColorSaturation) {
    throw std::invalid_argument("Animate.Saturation: the volume has no colour-saturation setting");
  }
  auto write = [element = Ref<platform::PostProcessVolume>(&volume)](float value) {
    Require(element, "volume").saturation = value;
  };
  return Run(ValueAnimation(volume.saturation, to, duration, easingType, std::move(write),
                                   std::move(callback)));
}

// Hands back the bare routine and makes no task, so running it is up to the caller. No Ref guards
// the setter here: whatever `result` refers to must live until the run ends or be checked by
// `result` itself. Each write goes through the std::function, one indirect call more than the
// setter lambdas above.
platform::Routine Animate::FloatAnimationRoutine(float from, float to, float duration,
                                                 Easing::Type easingType,
                                                 std::function<void(float)> result,
                                                 Callback callback) {
  return ValueAnimation(from, to, duration, easingType, std::move(result), std::move(callback));
}

platform::Routine Animate::VectorAnimationRoutine(const Vec3& from, const Vec3& to,
                                                  float duration, Easing::Type easingType,
                                                  std::function<void(const Vec3&)> result,
                                                  Callback callback) {
  // ValueAnimation takes its values by copy, so the vectors passed in need not outlive this call
  // even though they arrive as references.
  return ValueAnimation(from, to, duration, easingType, std::move(result), std::move(callback));
}

platform::Routine Animate::ColorAnimationRoutine(const Color& from, const Color& to,
                                                 float duration, Easing::Type easingType,
                                                 std::function<void(const Color&)> result,
                                                 Callback callback) {
  // The setter gets all four channels in one Color. With an overshooting curve a channel can leave
  // the range between its two ends, for example 1.1 on the way from 0 to 1.
  return ValueAnimation(from, to, duration, easingType, std::move(result), std::move(callback));
}

platform::Routine Animate::RotateAroundRoutine(platform::Transform& tr, float amount,
                                               const Vec3& axis, float duration,
                                               Easing::Type /*easingType*/, Callback callback) {
  // A zero axis has no direction to turn about and would fill the rotation with NaNs.
  if (glm::length(axis) == 0.0f) {
    // This function contains no co_yield and so is no coroutine itself: the exception leaves at
    // the call, not at the routine's first step.
    throw std::invalid_argument("Animate.RotateAround: the axis must not be zero");
  }
  return RotateAroundSteps(Ref<platform::Transform>(&tr), amount, axis, duration,
                           std::move(callback));
}

}  // namespace framework::Tween
