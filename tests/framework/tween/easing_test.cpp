/*
 * Checks the easing curves by calling the function that Easing::GetEasing returns for a type and
 * comparing the result with numbers written here. Evaluate joins lookup and call, and NameOf
 * labels a failure. A table sweep covers every type at five inputs; the later tests take what that
 * grid leaves open, such as exact ends, overshoot, the joins between bounce pieces, inputs outside
 * 0 to 1 and invalid types. The tests share no changing state.
 */
#include "framework/tween/easing.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace framework::Tween {
namespace {

using Type = Easing::Type;

// Absolute, not relative: near 1 it is about 17 float steps of 1.19e-7, room for rounding in
// powers and sines but far below the 2^-10 miss of an exponential curve without its end test.
constexpr float kTolerance = 2e-6f;

float Evaluate(Type type, float x) { return Easing::GetEasing(type)(x); }

std::string NameOf(Type type) { return "type " + std::to_string(static_cast<int>(type)); }

// Expected values at 0, 0.25, 0.5, 0.75 and 1, worked out in double precision from rearranged
// forms of each curve (e.g. x·(2 − x) for the quadratic out, 2^(20x − 11) for the first half of
// the exponential in-out) rather than from the implementation.
struct CurveSamples {
  Type type;
  std::array<float, 5> values;
};

const CurveSamples kSamples[] = {
    {Type::Linear, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
    {Type::QuadraticIn, {0.0f, 0.0625f, 0.25f, 0.5625f, 1.0f}},
    {Type::QuadraticOut, {0.0f, 0.4375f, 0.75f, 0.9375f, 1.0f}},
    {Type::QuadraticInOut, {0.0f, 0.125f, 0.5f, 0.875f, 1.0f}},
    {Type::CubicIn, {0.0f, 0.015625f, 0.125f, 0.421875f, 1.0f}},
    {Type::CubicOut, {0.0f, 0.578125f, 0.875f, 0.984375f, 1.0f}},
    {Type::CubicInOut, {0.0f, 0.0625f, 0.5f, 0.9375f, 1.0f}},
    {Type::QuaternaryIn, {0.0f, 0.00390625f, 0.0625f, 0.31640625f, 1.0f}},
    {Type::QuaternaryOut, {0.0f, 0.68359375f, 0.9375f, 0.99609375f, 1.0f}},
    {Type::QuaternaryInOut, {0.0f, 0.03125f, 0.5f, 0.96875f, 1.0f}},
    {Type::ExpoIn, {0.0f, 0.00552427173f, 0.03125f, 0.176776695f, 1.0f}},
    {Type::ExpoOut, {0.0f, 0.823223305f, 0.96875f, 0.994475728f, 1.0f}},
    {Type::ExpoInOut, {0.0f, 0.015625f, 0.5f, 0.984375f, 1.0f}},
    {Type::SineIn, {0.0f, 0.0761204675f, 0.292893219f, 0.617316568f, 1.0f}},
    {Type::SineOut, {0.0f, 0.382683432f, 0.707106781f, 0.923879533f, 1.0f}},
    {Type::SineInOut, {0.0f, 0.146446609f, 0.5f, 0.853553391f, 1.0f}},
    {Type::EaseInBack, {0.0f, -0.0641365625f, -0.0876975f, 0.182590312f, 1.0f}},
    {Type::EaseOutBack, {0.0f, 0.817409688f, 1.0876975f, 1.06413656f, 1.0f}},
    {Type::ElasticOut, {0.0f, 0.911611652f, 1.015625f, 1.00552427f, 1.0f}},
    {Type::BounceIn, {0.0f, 0.02734375f, 0.234375f, 0.52734375f, 1.0f}},
    {Type::BounceOut, {0.0f, 0.47265625f, 0.765625f, 0.97265625f, 1.0f}},
    {Type::BounceInOut, {0.0f, 0.1171875f, 0.5f, 0.6171875f, 1.0f}},
};

TEST(EasingTest, EveryCurveMatchesIndependentValuesAtQuarterSteps) {
  constexpr std::array<float, 5> kInputs = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
  // Together with the row check below, this proves one row per type: a type without a row, a
  // duplicate or a swapped pair ends the test.
  ASSERT_EQ(std::size(kSamples), static_cast<size_t>(Easing::kTypeCount));
  for (size_t row = 0; row < std::size(kSamples); ++row) {
    const CurveSamples& samples = kSamples[row];
    ASSERT_EQ(static_cast<size_t>(samples.type), row) << "table must list every type in order";
    for (size_t i = 0; i < kInputs.size(); ++i) {
      EXPECT_NEAR(Evaluate(samples.type, kInputs[i]), samples.values[i], kTolerance)
          << NameOf(samples.type) << " at x = " << kInputs[i];
    }
  }
}

// Curves whose formula never reaches its end value must hit the ends through exact tests.
TEST(EasingTest, ExponentialAndElasticEndsAreExact) {
  struct End {
    Type type;
    float x;
    float expected;
  };
  const End kEnds[] = {
      {Type::ExpoIn, 0.0f, 0.0f},    {Type::ExpoOut, 1.0f, 1.0f},    {Type::ExpoInOut, 0.0f, 0.0f},
      {Type::ExpoInOut, 1.0f, 1.0f}, {Type::ElasticOut, 0.0f, 0.0f}, {Type::ElasticOut, 1.0f, 1.0f},
  };
  for (const End& end : kEnds) {
    EXPECT_EQ(Evaluate(end.type, end.x), end.expected) << NameOf(end.type) << " at x = " << end.x;
  }
  // Without the end tests these would be 2^-10 away from the end.
  EXPECT_NE(Evaluate(Type::ExpoIn, 1e-30f), 0.0f);
  // 0.99999994f is the largest float below 1, so only a test for exactly 1 lets this input reach
  // the formula, which gives about 0.99902.
  EXPECT_NE(Evaluate(Type::ExpoOut, 0.99999994f), 1.0f);
}

TEST(EasingTest, InteriorPointsOfEachBranch) {
  struct Point {
    Type type;
    float x;
    float expected;
  };
  // At the elastic inputs the sine factor is 0.5, so the result is 1 + 0.5 · 2^(−10x): 1.25 at 0.1
  // and 1.125 at 0.2. For the third bounce piece, 7.5625 · (0.8 − 2.25 / 2.75)² + 0.9375 = 0.94.
  const Point kPoints[] = {
      // Strict x < 0.5: the midpoint takes the second branch and still gives 0.5.
      {Type::QuadraticInOut, 0.5f, 0.5f},
      {Type::CubicInOut, 0.5f, 0.5f},
      {Type::QuaternaryInOut, 0.5f, 0.5f},
      {Type::ExpoInOut, 0.5f, 0.5f},
      {Type::ExpoInOut, 0.25f, 0.015625f},
      {Type::ExpoInOut, 0.75f, 0.984375f},
      {Type::ElasticOut, 0.1f, 1.25f},
      {Type::ElasticOut, 0.2f, 1.125f},
      {Type::ElasticOut, 0.5f, 1.015625f},
      // One point inside each of the four bounce pieces.
      {Type::BounceOut, 0.3f, 0.680625f},
      {Type::BounceOut, 0.5f, 0.765625f},
      {Type::BounceOut, 0.8f, 0.94f},
      {Type::BounceOut, 0.95f, 0.98453125f},
      // The second half rises with the in-bounce, not the out-bounce (which would give 0.8828125).
      {Type::BounceInOut, 0.75f, 0.6171875f},
      {Type::BounceInOut, 0.5f, 0.5f},
      {Type::BounceIn, 0.05f, 0.01546875f},  // 1 − BounceOut(0.95)
  };
  for (const Point& point : kPoints) {
    EXPECT_NEAR(Evaluate(point.type, point.x), point.expected, kTolerance)
        << NameOf(point.type) << " at x = " << point.x;
  }
}

TEST(EasingTest, BackCurvesOvershootOnlyInBetween) {
  // 0.42 is next to the curve's lowest point, 2 · 1.70158 / (3 · 2.70158), about 0.4199. The value
  // there is about −0.100004, so the tolerance is wider to allow for the rounded −0.1.
  EXPECT_NEAR(Evaluate(Type::EaseInBack, 0.42f), -0.1f, 1e-4f);
  EXPECT_NEAR(Evaluate(Type::EaseOutBack, 0.58f), 1.1f, 1e-4f);
  // The in-back curve is below 0 until x = 1.70158 / 2.70158 (about 0.63) and climbs to 1 after;
  // the out-back curve mirrors it above 1.
  for (int step = 1; step < 100; ++step) {
    const float x = static_cast<float>(step) / 100.0f;
    const float inBack = Evaluate(Type::EaseInBack, x);
    const float outBack = Evaluate(Type::EaseOutBack, x);
    // Steps 0.62, 0.63 and 0.64 go unchecked, because the sign changes near 0.6299, too close to
    // 0.63 for a strict comparison. The out-back crossing near 0.3701 gets the same gap.
    if (x < 0.62f) {
      EXPECT_LT(inBack, 0.0f) << x;
    } else if (x > 0.64f) {
      EXPECT_GT(inBack, 0.0f) << x;
    }
    if (x > 0.38f) {
      EXPECT_GT(outBack, 1.0f) << x;
    } else if (x < 0.36f) {
      EXPECT_LT(outBack, 1.0f) << x;
    }
  }
}

TEST(EasingTest, BounceOutIsContinuousAcrossItsBreakpoints) {
  for (double breakpoint : {1.0 / 2.75, 2.0 / 2.75, 2.5 / 2.75}) {
    // The neighbours are used and not the rounded breakpoint itself, since rounding may put that
    // float on either side of the join, while this pair is certain to straddle it.
    const float below = std::nextafter(static_cast<float>(breakpoint), 0.0f);
    const float above = std::nextafter(static_cast<float>(breakpoint), 1.0f);
    EXPECT_NEAR(Evaluate(Type::BounceOut, below), Evaluate(Type::BounceOut, above), 1e-5f)
        << "at " << breakpoint;
    EXPECT_NEAR(Evaluate(Type::BounceOut, above), 1.0f, 1e-5f) << "every bounce touches 1";
  }
}

TEST(EasingTest, CurvesEvaluateTheirFormulasOutsideTheUnitRange) {
  EXPECT_FLOAT_EQ(Evaluate(Type::Linear, -2.0f), -2.0f);
  EXPECT_FLOAT_EQ(Evaluate(Type::QuadraticIn, 2.0f), 4.0f);
  // Floats near 1024 lie about 1.2e-4 apart, so the fixed kTolerance would demand an exact match
  // here. A clamp to the unit range would give 1.
  EXPECT_FLOAT_EQ(Evaluate(Type::ExpoIn, 2.0f), 1024.0f);
}

TEST(EasingTest, LinearIsPublicAndMatchesItsTableEntry) {
  EXPECT_EQ(Easing::GetEasing(Type::Linear), &Easing::Linear);
  EXPECT_EQ(Easing::Linear(0.3f), 0.3f);
}

TEST(EasingTest, OutOfRangeTypesFail) {
  // 22 is one past the last type, −1 would slip through a check of the upper bound alone, and the
  // two extremes lie at the limits of the integer type.
  for (int32_t value : {22, -1, 100, INT32_MIN, INT32_MAX}) {
    const auto type = static_cast<Type>(value);
    try {
      Easing::GetEasing(type);
      ADD_FAILURE() << "no error for " << value;
    } catch (const std::out_of_range& error) {
      EXPECT_NE(std::string(error.what()).find(std::to_string(value)), std::string::npos)
          << error.what();
    }
  }
  EXPECT_NO_THROW(Easing::GetEasing(static_cast<Type>(21)));
}

}  // namespace
}  // namespace framework::Tween
