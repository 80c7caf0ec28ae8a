#include "platform/core/math.h"

#include <cmath>

namespace platform::math {
namespace {

constexpr float kEpsilon = 1e-6f;

// Smoothing times at or below this behave like an instant snap without dividing by zero.
constexpr float kMinSmoothTime = 1e-4f;

float Wrap360(float degrees) {
  // fmod returns an angle under a full turn in size as it is, so those (every angle read off an
  // arc tangent) skip the call.
  float wrapped = std::fabs(degrees) < 360.0f ? degrees : std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  if (wrapped >= 360.0f) wrapped -= 360.0f;
  return wrapped;
}

// Rotation matrix entries for R = Ry * Rx * Rz; m[col][row] in GLM.
glm::mat3 EulerMatrix(const Quat& q) { return glm::mat3_cast(Normalize(q)); }

// Row 1, column 2 is -sin(pitch).
float SinPitch(const glm::mat3& m) { return Clamp(-m[2][1], -1.0f, 1.0f); }

bool GimbalLocked(float sinPitch) { return !(std::fabs(sinPitch) < 0.9999f); }

// Yaw in radians; at gimbal lock the roll is folded into it.
float Yaw(const glm::mat3& m, float sinPitch) {
  return GimbalLocked(sinPitch) ? std::atan2(-m[0][2], m[0][0]) : std::atan2(m[2][0], m[2][2]);
}

}  // namespace

Quat AngleAxis(float degrees, const Vec3& axis) {
  const float length = glm::length(axis);
  if (length < kEpsilon) return Identity();
  return glm::angleAxis(degrees * kDegToRad, axis / length);
}

Quat FromEulerDegrees(const Vec3& degrees) {
  const Quat yaw = glm::angleAxis(degrees.y * kDegToRad, Vec3(0, 1, 0));
  const Quat pitch = glm::angleAxis(degrees.x * kDegToRad, Vec3(1, 0, 0));
  const Quat roll = glm::angleAxis(degrees.z * kDegToRad, Vec3(0, 0, 1));
  // The rightmost factor acts first. ToEulerDegrees reads matrix entries that hold only for this
  // product, so both must change together.
  return yaw * pitch * roll;
}

Vec3 ToEulerDegrees(const Quat& q) {
  const glm::mat3 m = EulerMatrix(q);
  const float sinPitch = SinPitch(m);
  const float pitch = std::asin(sinPitch);
  const float yaw = Yaw(m, sinPitch);
  const float roll = GimbalLocked(sinPitch) ? 0.0f : std::atan2(m[0][1], m[1][1]);
  return Vec3(pitch * kRadToDeg, Wrap360(yaw * kRadToDeg), Wrap360(roll * kRadToDeg));
}

float HeadingDegrees(const Quat& q) {
  const glm::mat3 m = EulerMatrix(q);
  return Wrap360(Yaw(m, SinPitch(m)) * kRadToDeg);
}

Quat FromHeadingDegrees(float degrees) {
  // FromEulerDegrees's pitch and roll turns at zero degrees are exactly (1, +0, +0, +0). With a
  // finite, non-zero cosine and sine the products with them leave (cos, +0, sin, +0); otherwise
  // they stay, as they decide the signs of the zero parts.
  const Quat yaw = glm::angleAxis(degrees * kDegToRad, Vec3(0, 1, 0));
  if (std::fabs(yaw.w) > 0.0f && std::fabs(yaw.y) > 0.0f) return Quat(yaw.w, 0.0f, yaw.y, 0.0f);
  const Quat none(1.0f, 0.0f, 0.0f, 0.0f);
  return yaw * none * none;
}

namespace detail {

Vec3 LookRight(const Vec3& cross, const Vec3& forward) {
  Vec3 right = cross;
  if (glm::length(right) < kEpsilon) {
    // Up parallel to forward: any perpendicular right will do; pick one deterministically.
    right = glm::cross(std::fabs(forward.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), forward);
  }
  return glm::normalize(right);
}

}  // namespace detail

Quat Slerp(const Quat& a, const Quat& b, float t) {
  t = Clamp01(t);
  Quat target = b;
  float cosine = glm::dot(a, b);
  if (cosine < 0.0f) {
    target = -b;
    cosine = -cosine;
  }
  // Nearly equal rotations would divide by a sine close to zero. This branch also catches a cosine
  // that rounding pushed above 1, where acos gives NaN.
  if (cosine > 0.9995f) return Nlerp(a, target, t);
  const float angle = std::acos(cosine);
  const float sinAngle = std::sin(angle);
  const float wa = std::sin((1.0f - t) * angle) / sinAngle;
  const float wb = std::sin(t * angle) / sinAngle;
  return glm::normalize(Quat(wa * a.w + wb * target.w, wa * a.x + wb * target.x,
                             wa * a.y + wb * target.y, wa * a.z + wb * target.z));
}

float AngleBetween(const Quat& a, const Quat& b) {
  // The dot product of unit quaternions is the cosine of half the angle: a 90 degree turn gives
  // 0.7071, acos gives 45, doubled 90. The absolute value treats q and -q alike, so results stay
  // within 0 to 180.
  const float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  return 2.0f * std::acos(Clamp(d, 0.0f, 1.0f)) * kRadToDeg;
}

float Angle(const Vec3& from, const Vec3& to) {
  const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denominator < 1e-15f) return 0.0f;
  const float cosine = Clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * kRadToDeg;
}

Vec3 NormalizedOrZero(const Vec3& v) {
  const float length = glm::length(v);
  return length < 1e-5f ? Vec3(0.0f) : v / length;
}

void OrthoNormalize(Vec3& normal, Vec3& tangent) {
  normal = NormalizedOrZero(normal);
  if (normal == Vec3(0.0f)) normal = Vec3(1, 0, 0);
  // Removes the part of the tangent along the normal, which must already be unit length: normal
  // (0,1,0) and tangent (1,1,0) leave (1,0,0). The normal keeps its direction.
  tangent -= normal * glm::dot(normal, tangent);
  tangent = NormalizedOrZero(tangent);
  if (tangent == Vec3(0.0f)) {
    // Tangent was parallel to the normal: choose any perpendicular direction.
    tangent = glm::normalize(glm::cross(normal, std::fabs(normal.y) < 0.9f ? Vec3(0, 1, 0)
                                                                          : Vec3(1, 0, 0)));
  }
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta) {
  const Vec3 delta = target - current;
  const float distance = glm::length(delta);
  // Returning the target itself lets callers compare for arrival exactly; the second test avoids
  // dividing by a near-zero distance when the allowed step is smaller still.
  if (distance <= maxDistanceDelta || distance < kEpsilon) return target;
  return current + delta / distance * maxDistanceDelta;
}

Vec3 MoveTowardsAlong(const Vec3& current, const Vec3& target, float distance, const Vec3& unit,
                      float maxDistanceDelta) {
  if (distance <= maxDistanceDelta || distance < kEpsilon) return target;
  return current + unit * maxDistanceDelta;
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec2 ClampMagnitude(const Vec2& v, float maxLength) {
  // Shorter vectors come back unchanged, and (3,4) limited to 2 is scaled by 2/5 to (1.2,1.6).
  const float length = glm::length(v);
  return length > maxLength && length > 0.0f ? v * (maxLength / length) : v;
}

Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
  const float length = glm::length(v);
  return length > maxLength && length > 0.0f ? v * (maxLength / length) : v;
}

namespace {

template <typename T>
T SmoothDampImpl(const T& current, const T& target, T& rate, float smoothTime, float dt) {
  smoothTime = smoothTime < kMinSmoothTime ? kMinSmoothTime : smoothTime;
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x) without calling exp. It keeps shrinking as x grows, so a long frame does
  // not make the motion blow up.
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const T change = current - target;
  const T temp = (rate + omega * change) * dt;
  // temp must be computed from the old rate before this overwrites it. From 0 toward 10 at rest,
  // with smoothTime 0.5 and dt 0.02, omega is 4 and temp -0.8; the rate becomes about 2.95 and the
  // result about 0.03.
  rate = (rate - omega * temp) * e;
  return target + (change + temp) * e;
}

}  // namespace

float SmoothDamp(float current, float target, float& rate, float smoothTime, float dt) {
  return SmoothDampImpl(current, target, rate, smoothTime, dt);
}
Vec2 SmoothDamp(const Vec2& current, const Vec2& target, Vec2& rate, float smoothTime, float dt) {
  return SmoothDampImpl(current, target, rate, smoothTime, dt);
}
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& rate, float smoothTime, float dt) {
  return SmoothDampImpl(current, target, rate, smoothTime, dt);
}

}  // namespace platform::math
