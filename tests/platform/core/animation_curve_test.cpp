#include "platform/core/animation_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace platform {
namespace {

using Key = AnimationCurve::Key;
using Mode = AnimationCurve::KeyMode;

struct Sample {
  float t;
  float expected;
};

void ExpectSamples(const AnimationCurve& curve, std::initializer_list<Sample> samples,
                   const char* what) {
  for (const Sample& sample : samples) {
    EXPECT_NEAR(curve.Evaluate(sample.t), sample.expected, 1e-5f) << what << " at t = " << sample.t;
  }
}

TEST(AnimationCurveTest, LinearShapeInterpolatesAndClamps) {
  const AnimationCurve curve = AnimationCurve::Linear(1.0f, 10.0f, 3.0f, 20.0f);
  ExpectSamples(
      curve,
      {{-5.0f, 10.0f}, {1.0f, 10.0f}, {1.5f, 12.5f}, {2.0f, 15.0f}, {3.0f, 20.0f}, {9.0f, 20.0f}},
      "linear");
}

TEST(AnimationCurveTest, HermiteSegmentsFollowTheirTangents) {
  // Flat tangents on a unit span give smoothstep 3s² − 2s³.
  ExpectSamples(AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f),
                {{0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}}, "flat tangents");
  // Tangents taken from f(t) = t³ on [0, 2] reproduce the cubic exactly: a Hermite segment is
  // any cubic, and the tangents must be scaled by the span of 2.
  const AnimationCurve cubic(
      {{0.0f, 0.0f, 0.0f, 0.0f, Mode::Hermite}, {2.0f, 8.0f, 12.0f, 12.0f, Mode::Hermite}});
  ExpectSamples(cubic, {{0.5f, 0.125f}, {1.0f, 1.0f}, {1.5f, 3.375f}}, "t cubed");
  // Tangents equal to the chord's slope give the straight line.
  const AnimationCurve line(
      {{0.0f, 2.0f, 0.5f, 0.5f, Mode::Hermite}, {4.0f, 4.0f, 0.5f, 0.5f, Mode::Hermite}});
  ExpectSamples(line, {{1.0f, 2.5f}, {3.0f, 3.5f}}, "chord tangents");
}

TEST(AnimationCurveTest, EachKeyModeGovernsTheSegmentLeavingIt) {
  // Linear from the first key to the second, Hermite (flat ends) from the second to the third.
  const AnimationCurve curve({{0.0f, 0.0f, 0.0f, 5.0f, Mode::Linear},
                              {1.0f, 1.0f, 0.0f, 0.0f, Mode::Hermite},
                              {2.0f, 0.0f, 0.0f, 0.0f, Mode::Linear}});
  ExpectSamples(curve, {{0.5f, 0.5f}, {1.25f, 1.0f - 0.15625f}, {1.5f, 0.5f}}, "mixed");
}

TEST(AnimationCurveTest, DeadZoneShapedResponse) {
  // 0 below 0.2, then full length: two keys at 0.2 make a step.
  const AnimationCurve step({{0.0f, 0.0f, 0.0f, 0.0f, Mode::Linear},
                             {0.2f, 0.0f, 0.0f, 0.0f, Mode::Linear},
                             {0.2f, 1.0f, 0.0f, 0.0f, Mode::Linear},
                             {1.0f, 1.0f, 0.0f, 0.0f, Mode::Linear}});
  ExpectSamples(
      step,
      {{0.0f, 0.0f}, {0.1f, 0.0f}, {0.19999f, 0.0f}, {0.2f, 1.0f}, {0.7f, 1.0f}, {1.5f, 1.0f}},
      "step dead zone");
  // 0 below 0.2, then ramping to 1.
  const AnimationCurve ramp({{0.0f, 0.0f, 0.0f, 0.0f, Mode::Linear},
                             {0.2f, 0.0f, 0.0f, 1.25f, Mode::Linear},
                             {1.0f, 1.0f, 1.25f, 0.0f, Mode::Linear}});
  ExpectSamples(ramp, {{0.1f, 0.0f}, {0.6f, 0.5f}, {1.0f, 1.0f}}, "ramp dead zone");
}

TEST(AnimationCurveTest, DegenerateCurves) {
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
  const AnimationCurve single({{2.0f, 7.0f, 0.0f, 0.0f, Mode::Hermite}});
  ExpectSamples(single, {{-1.0f, 7.0f}, {2.0f, 7.0f}, {5.0f, 7.0f}}, "single key");
  ExpectSamples(AnimationCurve::Constant(0.4f), {{-3.0f, 0.4f}, {0.5f, 0.4f}, {3.0f, 0.4f}},
                "constant");
  // Both ends at the same time: a step, never a division by a zero span.
  ExpectSamples(AnimationCurve::Linear(1.0f, 2.0f, 1.0f, 3.0f),
                {{0.0f, 2.0f}, {1.0f, 3.0f}, {2.0f, 3.0f}}, "zero span");
  EXPECT_EQ(AnimationCurve::Linear(0.0f, 2.0f, 1.0f, 3.0f).Evaluate(std::nanf("")), 2.0f);
}

TEST(AnimationCurveTest, KeysAreKeptInTimeOrder) {
  AnimationCurve curve(
      {{1.0f, 10.0f, 0.0f, 0.0f, Mode::Linear}, {0.0f, 0.0f, 0.0f, 0.0f, Mode::Linear}});
  EXPECT_NEAR(curve.Evaluate(0.5f), 5.0f, 1e-5f);
  curve.AddKey({0.5f, 0.0f, 0.0f, 0.0f, Mode::Linear});
  ASSERT_EQ(curve.Keys().size(), 3u);
  EXPECT_EQ(curve.Keys()[1].time, 0.5f);
  EXPECT_NEAR(curve.Evaluate(0.75f), 5.0f, 1e-5f);
  // A key added at an existing time goes after it, so it becomes the right side of a step.
  curve.AddKey({0.5f, 4.0f, 0.0f, 0.0f, Mode::Linear});
  EXPECT_NEAR(curve.Evaluate(0.5f), 4.0f, 1e-5f);
  EXPECT_NEAR(curve.Evaluate(0.49999f), 0.0f, 1e-3f);
}

TEST(AnimationCurveTest, RejectsNonFiniteKeys) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Key kBad[] = {{nan, 0, 0, 0, Mode::Linear},
                      {0, inf, 0, 0, Mode::Linear},
                      {0, 0, -inf, 0, Mode::Hermite},
                      {0, 0, 0, nan, Mode::Hermite}};
  for (const Key& key : kBad) {
    EXPECT_THROW(AnimationCurve({key}), std::invalid_argument);
    AnimationCurve curve = AnimationCurve::Constant(1.0f);
    EXPECT_THROW(curve.AddKey(key), std::invalid_argument);
    EXPECT_EQ(curve.Keys().size(), 2u);
  }
}

}  // namespace
}  // namespace platform
