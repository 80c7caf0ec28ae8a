#pragma once

#include <cstdint>

namespace framework::Tween {

// The easing curves of the tweening layer: each maps the elapsed fraction of an animation to its
// eased progress. Pure single-precision functions; animations look a curve up once by type.
class Easing {
 public:
  // Stored in editor-set fields and passed by game code, so the numbering is fixed.
  enum class Type : int32_t {
    Linear = 0,
    QuadraticIn = 1,
    QuadraticOut = 2,
    QuadraticInOut = 3,
    CubicIn = 4,
    CubicOut = 5,
    CubicInOut = 6,
    QuaternaryIn = 7,
    QuaternaryOut = 8,
    QuaternaryInOut = 9,
    ExpoIn = 10,
    ExpoOut = 11,
    ExpoInOut = 12,
    SineIn = 13,
    SineOut = 14,
    SineInOut = 15,
    EaseInBack = 16,
    EaseOutBack = 17,
    ElasticOut = 18,
    BounceIn = 19,
    BounceOut = 20,
    BounceInOut = 21,
  };
  static constexpr int32_t kTypeCount = 22;

  using EasingMethod = float (*)(float);

  // The curve of `type`. Throws std::out_of_range for a value outside 0..21; there is no fallback.
  static EasingMethod GetEasing(Type type);

  static float Linear(float x);

 private:
  static float QuadraticIn(float x);
  static float QuadraticOut(float x);
  static float QuadraticInOut(float x);
  static float CubicIn(float x);
  static float CubicOut(float x);
  static float CubicInOut(float x);
  static float QuaternaryIn(float x);
  static float QuaternaryOut(float x);
  static float QuaternaryInOut(float x);
  static float ExpoIn(float x);
  static float ExpoOut(float x);
  static float ExpoInOut(float x);
  static float SineIn(float x);
  static float SineOut(float x);
  static float SineInOut(float x);
  static float EaseInBack(float x);
  static float EaseOutBack(float x);
  static float ElasticOut(float x);
  static float BounceIn(float x);
  static float BounceOut(float x);
  static float BounceInOut(float x);

  static const EasingMethod kMethods[kTypeCount];
};

}  // namespace framework::Tween
