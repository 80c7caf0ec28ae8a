#include "platform/core/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace platform {
namespace {

void ExpectVecNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(EulerAngles, YawTurnsForwardTowardRightAndPitchTurnsItDown) {
  ExpectVecNear(math::FromEulerDegrees({0, 90, 0}) * math::kForward, {1, 0, 0});
  ExpectVecNear(math::FromEulerDegrees({30, 0, 0}) * math::kForward,
                {0, -0.5f, std::sqrt(3.0f) / 2.0f});
  // Roll is applied first, then pitch, then yaw: the right axis after roll 90 is up.
  ExpectVecNear(math::FromEulerDegrees({0, 0, 90}) * math::kRight, {0, 1, 0});
}

TEST(EulerAngles, RoundTripThroughQuaternion) {
  const Vec3 cases[] = {{10, 20, 30}, {-45, 270, 5}, {0, 359, 0}, {89, 0, 0}, {30, 180, 0}};
  for (const Vec3& degrees : cases) {
    const Quat q = math::FromEulerDegrees(degrees);
    const Quat back = math::FromEulerDegrees(math::ToEulerDegrees(q));
    EXPECT_LT(math::AngleBetween(q, back), 0.01f)
        << degrees.x << "," << degrees.y << "," << degrees.z;
  }
}

// The heading-only forms stand in for the full Euler conversions in hot paths, so they must give
// the very same bits, not merely close numbers.
TEST(EulerAngles, HeadingOnlyFormsMatchTheFullConversionsBitForBit) {
  const auto sameBits = [](const auto& a, const auto& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
  };
  const Quat rotations[] = {
      math::Identity(),
      math::FromEulerDegrees({10, 20, 30}),
      math::FromEulerDegrees({-45, 270, 5}),
      math::FromEulerDegrees({90, 40, 25}),  // gimbal lock: roll folded into the heading
      math::FromEulerDegrees({-90, 10, 0}),
      Quat(2.0f, 0.3f, -1.0f, 0.1f),    // not unit length
      Quat(-0.0f, 0.0f, -1.0f, -0.0f),  // half a turn, signed zeros
  };
  for (const Quat& q : rotations) {
    SCOPED_TRACE(testing::Message() << q.w << " " << q.x << " " << q.y << " " << q.z);
    EXPECT_TRUE(sameBits(math::HeadingDegrees(q), math::ToEulerDegrees(q).y));
  }
  const float inf = std::numeric_limits<float>::infinity();
  const float headings[] = {0.0f,   -0.0f,  37.5f, -123.0f, 180.0f, -180.0f, 359.9f, 360.0f,
                            720.0f, 1e-30f, -1e-30f, 1e-45f, 3e38f, inf,    -inf,   std::nanf("")};
  // A heading that is not finite gives NaN parts; which NaN (sign, payload) an operation yields is
  // the platform's choice (WebAssembly leaves it open), so any NaN matches any NaN there.
  const auto samePart = [&](float a, float b) {
    return (std::isnan(a) && std::isnan(b)) || sameBits(a, b);
  };
  const auto expectSame = [&](float degrees) {
    SCOPED_TRACE(degrees);
    const Quat heading = math::FromHeadingDegrees(degrees);
    const Quat full = math::FromEulerDegrees({0.0f, degrees, 0.0f});
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(samePart(heading[i], full[i])) << "part " << i;
  };
  for (float degrees : headings) expectSame(degrees);
  // Headings as a turn reads them off, and beyond.
  for (float degrees = -720.0f; degrees < 720.0f; degrees += 0.0372f) expectSame(degrees);
}

// Headings and rolls read back lie in [0, 360): a turn a hair short of zero reads 0, not 360.
TEST(EulerAngles, AnglesReadBackWrapIntoOneTurn) {
  struct Case {
    float degrees;
    float expected;
  };
  const Case cases[] = {{0.0f, 0.0f},     {-90.0f, 270.0f}, {270.0f, 270.0f}, {-1e-5f, 0.0f},
                        {-0.01f, 359.99f}, {180.0f, 180.0f}, {-180.0f, 180.0f}, {725.0f, 5.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    const float heading = math::HeadingDegrees(math::FromHeadingDegrees(c.degrees));
    const float roll = math::ToEulerDegrees(math::FromEulerDegrees({0.0f, 0.0f, c.degrees})).z;
    for (float angle : {heading, roll}) {
      EXPECT_GE(angle, 0.0f);
      EXPECT_LT(angle, 360.0f);
      EXPECT_NEAR(angle, c.expected, 1e-3f);
    }
  }
}

template <typename T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The shortcut is sound only if exactly the squared lengths it takes have a root of exactly 1.
TEST(Normalize, TakesTheShortcutExactlyWhereTheRootIsOne) {
  float squared = 1.0f;
  for (int i = 0; i < 1000; ++i) squared = std::nextafter(squared, 0.0f);
  for (int i = 0; i < 2000; ++i, squared = std::nextafter(squared, 2.0f)) {
    SCOPED_TRACE(squared);
    EXPECT_EQ(math::detail::UnitRoot(squared), std::sqrt(squared) == 1.0f);
  }
  for (float other : {0.0f, -0.0f, -1.0f, 4.0f, kInf, kNaN}) EXPECT_FALSE(math::detail::UnitRoot(other));
}

// The cases walk the squared length across 1 (unit length and a hair off it either way) and add
// the degenerate ones glm handles itself.
TEST(Normalize, GivesTheBitsOfGlmNormalize) {
  std::vector<Quat> rotations = {
      Quat(0.0f, 0.0f, 0.0f, 0.0f),     Quat(-0.0f, 0.0f, -0.0f, 0.0f), Quat(1.0f, -0.0f, 0.0f, -0.0f),
      Quat(2.0f, 0.3f, -1.0f, 0.1f),    Quat(1e-30f, 0.0f, 0.0f, 0.0f), Quat(3e38f, 3e38f, 0.0f, 0.0f),
      Quat(kInf, 0.0f, 0.0f, 0.0f),     Quat(kNaN, 0.0f, 0.0f, 0.0f),   Quat(0.5f, 0.5f, 0.5f, -0.5f),
      math::FromEulerDegrees({10, 20, 30}) * math::FromEulerDegrees({-45, 270, 5}),
  };
  std::vector<Vec3> vectors = {Vec3(0.0f), Vec3(-0.0f, 0.0f, -0.0f), Vec3(3.0f, 4.0f, 0.0f),
                               Vec3(kInf, 0.0f, 0.0f), Vec3(kNaN), Vec3(1e-30f, 0.0f, 0.0f),
                               Vec3(0.6f, 0.0f, -0.8f)};
  // Lengths 1 - 80 to 1 + 80 units in the last place, alone and spread over the parts.
  float length = 1.0f;
  for (int i = 0; i < 80; ++i) length = std::nextafter(length, 0.0f);
  for (int i = 0; i < 160; ++i, length = std::nextafter(length, 2.0f)) {
    rotations.push_back(Quat(length, 0.0f, -0.0f, 0.0f));
    rotations.push_back(Quat(-length * 0.6f, 0.0f, length * 0.8f, 0.0f));
    rotations.push_back(Quat(length * 0.5f, -length * 0.5f, length * 0.5f, length * 0.5f));
    vectors.push_back(Vec3(0.0f, -length, 0.0f));
    vectors.push_back(Vec3(length * 0.8f, 0.0f, length * 0.6f));
    vectors.push_back(Vec3(length * 0.48f, length * 0.6f, -length * 0.64f));
  }
  for (const Quat& q : rotations) {
    SCOPED_TRACE(testing::Message() << q.w << " " << q.x << " " << q.y << " " << q.z);
    EXPECT_TRUE(SameBits(math::Normalize(q), glm::normalize(q)));
  }
  for (const Vec3& v : vectors) {
    SCOPED_TRACE(testing::Message() << v.x << " " << v.y << " " << v.z);
    EXPECT_TRUE(SameBits(math::Normalize(v), glm::normalize(v)));
  }
}

// The look rotation and the mix as plain glm compositions: the engine's forms must give their
// very bits.
Quat PlainLookRotation(const Vec3& forward, const Vec3& up) {
  const float forwardLength = glm::length(forward);
  if (forwardLength < 1e-6f) return math::Identity();
  const Vec3 f = forward / forwardLength;
  Vec3 right = glm::cross(up, f);
  if (glm::length(right) < 1e-6f) right = glm::cross(std::fabs(f.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
  right = glm::normalize(right);
  glm::mat3 basis;
  basis[0] = right;
  basis[1] = glm::cross(f, right);
  basis[2] = f;
  return glm::normalize(glm::quat_cast(basis));
}

Quat PlainNlerp(const Quat& a, const Quat& b, float t) {
  t = math::Clamp01(t);
  const float sign = glm::dot(a, b) < 0.0f ? -1.0f : 1.0f;
  const Quat mixed(a.w + (sign * b.w - a.w) * t, a.x + (sign * b.x - a.x) * t,
                   a.y + (sign * b.y - a.y) * t, a.z + (sign * b.z - a.z) * t);
  const float length = glm::length(mixed);
  return length < 1e-6f ? a : mixed / length;
}

TEST(LookRotation, GivesTheBitsOfThePlainComposition) {
  const Vec3 ups[] = {math::kUp, Vec3(0.0f, 0.0f, 1.0f), Vec3(0.3f, 2.0f, -0.1f)};
  const Vec3 directions[] = {
      {1.0f, 0.0f, 1.0f},    {-3.0f, 0.0f, 0.5f},   {0.0f, 0.0f, -2.0f}, {-0.0f, 0.0f, 5.0f},
      {2.0f, -1.0f, -3.0f},  {0.0f, 4.0f, 0.0f},    {0.0f, -0.5f, 0.0f}, {1e-3f, 1.0f, 0.0f},
      {0.0f, 0.0f, 0.0f},    {1e-7f, 0.0f, 0.0f},   {3e18f, 0.0f, 1e18f}, {kNaN, 0.0f, 1.0f},
      {0.6f, 1e-4f, 0.8f},   {0.6f, 1e-3f, -0.8f}};
  for (const Vec3& up : ups) {
    for (const Vec3& direction : directions) {
      SCOPED_TRACE(testing::Message() << direction.x << " " << direction.y << " " << direction.z
                                      << " up " << up.x << " " << up.y << " " << up.z);
      EXPECT_TRUE(SameBits(math::LookRotation(direction, up), PlainLookRotation(direction, up)));
    }
  }
  // Level directions all round the circle, as an opponent flying at one height looks.
  for (float degrees = 0.0f; degrees < 360.0f; degrees += 0.61f) {
    const Vec3 direction(std::sin(degrees * kDegToRad) * 3.7f, 0.0f, std::cos(degrees * kDegToRad) * 3.7f);
    SCOPED_TRACE(degrees);
    EXPECT_TRUE(SameBits(math::LookRotation(direction), PlainLookRotation(direction, math::kUp)));
  }
}

TEST(Nlerp, GivesTheBitsOfThePlainMix) {
  const Quat a = math::FromEulerDegrees({0, 40, 0});
  const Quat cases[][2] = {
      {a, math::FromEulerDegrees({0, 41, 0})},  // nearly there: the mix is nearly unit length
      {a, math::FromEulerDegrees({20, 200, 0})},
      {a, -math::FromEulerDegrees({0, 60, 5})},  // the other hemisphere: the shorter way round
      {a, a},
      {a, -a},
      {Quat(1.0f, 0.0f, 0.0f, 0.0f), Quat(-1.0f, 0.0f, 0.0f, 0.0f)},
      {Quat(0.0f, 0.0f, 0.0f, 0.0f), a},
      {a, Quat(kNaN, 0.0f, 0.0f, 0.0f)},
  };
  for (const auto& pair : cases) {
    for (float t : {-1.0f, 0.0f, 0.3f, 0.5f, 1.0f, 2.0f}) {
      SCOPED_TRACE(testing::Message() << pair[1].w << " " << pair[1].x << " " << pair[1].y << " "
                                      << pair[1].z << " t " << t);
      EXPECT_TRUE(SameBits(math::Nlerp(pair[0], pair[1], t), PlainNlerp(pair[0], pair[1], t)));
    }
  }
}

TEST(LookRotation, MapsForwardAndKeepsUpInPlane) {
  const Quat q = math::LookRotation({1, 0, 1}, math::kUp);
  ExpectVecNear(q * math::kForward, glm::normalize(Vec3(1, 0, 1)));
  ExpectVecNear(q * math::kUp, {0, 1, 0});
  // Looking down 30 degrees equals a pitch of +30.
  const Quat down = math::LookRotation({0, -0.5f, std::sqrt(3.0f) / 2.0f});
  EXPECT_LT(math::AngleBetween(down, math::FromEulerDegrees({30, 0, 0})), 0.01f);
  // Degenerate inputs stay finite.
  EXPECT_LT(math::AngleBetween(math::LookRotation({0, 0, 0}), math::Identity()), 1e-3f);
  ExpectVecNear(math::LookRotation({0, 1, 0}) * math::kForward, {0, 1, 0});
}

TEST(Nlerp, HalfwayBetweenTwoYawsIsTheMiddleYaw) {
  const Quat a = math::FromEulerDegrees({0, 0, 0});
  const Quat b = math::FromEulerDegrees({0, 90, 0});
  EXPECT_NEAR(math::ToEulerDegrees(math::Nlerp(a, b, 0.5f)).y, 45.0f, 1e-3f);
  EXPECT_LT(math::AngleBetween(math::Nlerp(a, b, 2.0f), b), 1e-2f);  // t is clamped
  // Shorter way round: 350 to 10 passes 0, not 180.
  const Quat c = math::FromEulerDegrees({0, 350, 0});
  const Quat d = math::FromEulerDegrees({0, 10, 0});
  EXPECT_LT(math::AngleBetween(math::Nlerp(c, d, 0.5f), math::Identity()), 1e-2f);
  EXPECT_LT(math::AngleBetween(math::Slerp(c, d, 0.5f), math::Identity()), 1e-2f);
}

TEST(SmoothDamp, FollowsTheCriticallyDampedFormulaAndKeepsRate) {
  // Hand-computed: smoothTime 0.5 -> omega 4; dt 0.1 -> x 0.4;
  // e = 1 / (1 + 0.4 + 0.0768 + 0.01504) = 0.670312...; change = -10; temp = (0 - 40) * 0.1 = -4
  // rate = (0 + 16) * e = 10.725; result = 10 + (-14) * e = 0.615625
  float rate = 0.0f;
  const float e = 1.0f / (1.0f + 0.4f + 0.48f * 0.16f + 0.235f * 0.064f);
  const float result = math::SmoothDamp(0.0f, 10.0f, rate, 0.5f, 0.1f);
  EXPECT_NEAR(result, 10.0f - 14.0f * e, 1e-5f);
  EXPECT_NEAR(rate, 16.0f * e, 1e-4f);
  // The rate carries over: a second step moves further than the first did from rest.
  const float second = math::SmoothDamp(result, 10.0f, rate, 0.5f, 0.1f);
  EXPECT_GT(second - result, result - 0.0f);
  // No speed limit and no overshoot: converges to the target.
  float value = 0.0f;
  Vec3 rate3(0.0f);
  Vec3 v(0.0f);
  for (int i = 0; i < 200; ++i) {
    value = math::SmoothDamp(value, 100.0f, rate, 0.1f, 0.02f);
    v = math::SmoothDamp(v, Vec3(1, 2, 3), rate3, 0.1f, 0.02f);
  }
  EXPECT_NEAR(value, 100.0f, 1e-2f);
  ExpectVecNear(v, {1, 2, 3}, 1e-3f);
  // A zero smoothing time snaps without dividing by zero.
  float snapRate = 0.0f;
  EXPECT_NEAR(math::SmoothDamp(0.0f, 5.0f, snapRate, 0.0f, 0.02f), 5.0f, 1e-3f);
}

// Given the length and unit direction of the way, the step is MoveTowards's to the bit: far off,
// within one step, at the target and a hair from it.
TEST(VectorHelpers, MoveTowardsAlongAKnownWayIsMoveTowards) {
  struct Case {
    Vec3 current;
    Vec3 target;
    float maxDelta;
  };
  const Case cases[] = {{{0.5f, 2.0f, 0.866f}, {7.5f, 2.0f, 5.2f}, 0.075f},
                        {{-3.0f, 1.0f, 2.0f}, {-3.01f, 1.0f, 2.0f}, 0.075f},
                        {{1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}, 0.075f},
                        {{1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0000005f}, 0.0f},
                        {{4.0f, -0.0f, 0.0f}, {0.0f, 0.0f, -4.0f}, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.target.x << " " << c.target.y << " " << c.target.z);
    const Vec3 way = c.target - c.current;
    const float distance = glm::length(way);
    EXPECT_TRUE(SameBits(math::MoveTowardsAlong(c.current, c.target, distance, way / distance, c.maxDelta),
                         math::MoveTowards(c.current, c.target, c.maxDelta)));
  }
}

TEST(VectorHelpers, AngleOrthoNormalizeMoveTowardsClamp) {
  EXPECT_NEAR(math::Angle({1, 0, 0}, {0, 1, 0}), 90.0f, 1e-4f);
  EXPECT_NEAR(math::Angle({1, 0, 0}, {-1, 0, 0}), 180.0f, 1e-3f);
  EXPECT_EQ(math::Angle({0, 0, 0}, {0, 1, 0}), 0.0f);

  Vec3 n(0, 2, 0);
  Vec3 t(1, -1, 0);
  math::OrthoNormalize(n, t);
  ExpectVecNear(n, {0, 1, 0});
  ExpectVecNear(t, {1, 0, 0});

  ExpectVecNear(math::MoveTowards(Vec3(0), Vec3(10, 0, 0), 3.0f), {3, 0, 0});
  ExpectVecNear(math::MoveTowards(Vec3(0), Vec3(1, 0, 0), 3.0f), {1, 0, 0});
  EXPECT_EQ(math::Clamp(5, 0, 3), 3);
  EXPECT_EQ(math::Clamp01(-1.0f), 0.0f);
}

}  // namespace
}  // namespace platform
