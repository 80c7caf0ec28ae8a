/*
 * Turns an easing type into a plain function pointer through a table, so a caller looks the curve
 * up once and then calls it with each elapsed fraction. The curves hold no state and map 0 to 0
 * and 1 to 1, up to rounding. Nothing clamps the input, so callers must keep it within 0..1. The
 * back and elastic curves leave that range on the output side, so driven values can pass their
 * start or end.
 */
#include "framework/tween/easing.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace framework::Tween {
namespace {

constexpr float kPi = 3.1415927f;
constexpr float kBackOvershoot = 1.70158f;           // c1
// Exactly one more than the overshoot, so the in-curve lands on 1 at x = 1 and the out-curve on 0
// at x = 0.
constexpr float kBackCubic = kBackOvershoot + 1.0f;  // c3
constexpr float kElasticPeriod = 2.0f * kPi / 3.0f;  // c4
constexpr float kBounceFactor = 7.5625f;
constexpr float kBounceDivisor = 2.75f;

}  // namespace

// Indexed by the Type value; the order must follow the enumeration.
const Easing::EasingMethod Easing::kMethods[kTypeCount] = {
    &Easing::Linear,          &Easing::QuadraticIn,  &Easing::QuadraticOut,
    &Easing::QuadraticInOut,  &Easing::CubicIn,      &Easing::CubicOut,
    &Easing::CubicInOut,      &Easing::QuaternaryIn, &Easing::QuaternaryOut,
    &Easing::QuaternaryInOut, &Easing::ExpoIn,       &Easing::ExpoOut,
    &Easing::ExpoInOut,       &Easing::SineIn,       &Easing::SineOut,
    &Easing::SineInOut,       &Easing::EaseInBack,   &Easing::EaseOutBack,
    &Easing::ElasticOut,      &Easing::BounceIn,     &Easing::BounceOut,
    &Easing::BounceInOut,
};

Easing::EasingMethod Easing::GetEasing(Type type) {
  const auto index = static_cast<int32_t>(type);
  // The enumeration can hold any int32_t, so a stored number outside the table must be stopped
  // before it indexes.
  if (index < 0 || index >= kTypeCount) {
    throw std::out_of_range("Easing::GetEasing: type " + std::to_string(index) + " is outside 0.." +
                            std::to_string(kTypeCount - 1));
  }
  return kMethods[index];
}

float Easing::Linear(float x) { return x; }

float Easing::QuadraticIn(float x) { return x * x; }
float Easing::QuadraticOut(float x) { return 1.0f - (1.0f - x) * (1.0f - x); }
float Easing::QuadraticInOut(float x) {
  // The factor makes both halves give 0.5 at the midpoint; the cubic and quaternary forms use 4
  // and 8 for the same reason. At x = 0.75, y is 0.5 and the result 0.875.
  if (x < 0.5f) return 2.0f * x * x;
  const float y = 2.0f - 2.0f * x;
  return 1.0f - 0.5f * y * y;
}

float Easing::CubicIn(float x) { return x * x * x; }
float Easing::CubicOut(float x) { return 1.0f - std::pow(1.0f - x, 3.0f); }
float Easing::CubicInOut(float x) {
  if (x < 0.5f) return 4.0f * x * x * x;
  return 1.0f - 0.5f * std::pow(2.0f - 2.0f * x, 3.0f);
}

float Easing::QuaternaryIn(float x) { return x * x * x * x; }
float Easing::QuaternaryOut(float x) { return 1.0f - std::pow(1.0f - x, 4.0f); }
float Easing::QuaternaryInOut(float x) {
  if (x < 0.5f) return 8.0f * x * x * x * x;
  return 1.0f - 0.5f * std::pow(2.0f - 2.0f * x, 4.0f);
}

// The exponential and elastic curves never reach their end values by formula, so the ends are
// tested exactly.
float Easing::ExpoIn(float x) {
  if (x == 0.0f) return 0.0f;
  return std::exp2(10.0f * x - 10.0f);
}
float Easing::ExpoOut(float x) {
  if (x == 1.0f) return 1.0f;
  return 1.0f - std::exp2(-10.0f * x);
}
float Easing::ExpoInOut(float x) {
  if (x == 0.0f) return 0.0f;
  if (x == 1.0f) return 1.0f;
  if (x < 0.5f) return 0.5f * std::exp2(20.0f * x - 10.0f);
  return 0.5f * (2.0f - std::exp2(10.0f - 20.0f * x));
}

float Easing::SineIn(float x) { return 1.0f - std::cos(x * kPi * 0.5f); }
float Easing::SineOut(float x) { return std::sin(x * kPi * 0.5f); }
float Easing::SineInOut(float x) { return -0.5f * (std::cos(x * kPi) - 1.0f); }

// Negative until x is about 0.63, with a lowest value near -0.1.
float Easing::EaseInBack(float x) { return kBackCubic * x * x * x - kBackOvershoot * x * x; }
float Easing::EaseOutBack(float x) {
  const float y = x - 1.0f;
  return 1.0f + kBackCubic * std::pow(y, 3.0f) + kBackOvershoot * y * y;
}

float Easing::ElasticOut(float x) {
  if (x == 0.0f) return 0.0f;
  if (x == 1.0f) return 1.0f;
  // A sine of period 0.3 in x, damped by the power of two and centred on 1. At x = 1 it would give
  // about 1.0005.
  return std::exp2(-10.0f * x) * std::sin((10.0f * x - 0.75f) * kElasticPeriod) + 1.0f;
}

float Easing::BounceOut(float x) {
  // Four parabolas that meet at 1; the later ones bottom out at 0.75, 0.9375 and 0.984375. For x =
  // 0.5 the second applies and gives about 0.766.
  if (x < 1.0f / kBounceDivisor) return kBounceFactor * x * x;
  if (x < 2.0f / kBounceDivisor) {
    const float y = x - 1.5f / kBounceDivisor;
    return kBounceFactor * y * y + 0.75f;
  }
  // This one breakpoint is compared in double precision.
  if (static_cast<double>(x) < 2.5 / 2.75) {
    const float y = x - 2.25f / kBounceDivisor;
    return kBounceFactor * y * y + 0.9375f;
  }
  const float y = x - 2.625f / kBounceDivisor;
  return kBounceFactor * y * y + 0.984375f;
}
float Easing::BounceIn(float x) { return 1.0f - BounceOut(1.0f - x); }
// Both halves use the in-bounce: after the midpoint the curve bounces near 0.5 and then rises.
float Easing::BounceInOut(float x) {
  // Equals half of BounceIn(2x): x = 0.25 gives 0.5 * (1 - 0.766), about 0.117.
  if (x < 0.5f) return 0.5f * (1.0f - BounceOut(1.0f - 2.0f * x));
  return 0.5f * (BounceIn(2.0f * x - 1.0f) + 1.0f);
}

}  // namespace framework::Tween
