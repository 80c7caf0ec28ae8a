#pragma once

// Engine math on GLM. Conventions used everywhere in the engine and the game:
// - y is up, +z is forward, +x is right; a rotation of +θ about y turns +z toward +x (yaw right),
//   a rotation of +θ about x turns +z downward (pitch down).
// - Euler angles are in degrees and applied in the order z, then x, then y (roll, pitch, yaw):
//   q = yaw(y) * pitch(x) * roll(z). Reading them back gives x in [-90, 90] and y, z in [0, 360).

#include <cmath>
#include <cstdint>
#include <cstring>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

namespace math {

inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kDown{0.0f, -1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

inline Quat Identity() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

template <typename T>
T Clamp(T value, T low, T high) {
  return value < low ? low : (value > high ? high : value);
}
inline float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

// Rotation from Euler angles in degrees (z, then x, then y).
Quat FromEulerDegrees(const Vec3& degrees);
// Euler angles in degrees of a rotation, the inverse of FromEulerDegrees.
Vec3 ToEulerDegrees(const Quat& rotation);
// ToEulerDegrees(rotation).y, the same number, without working out the other two angles.
float HeadingDegrees(const Quat& rotation);
// FromEulerDegrees({0, degrees, 0}), the same rotation bit for bit, without the two zero turns.
Quat FromHeadingDegrees(float degrees);
// Rotation of `degrees` about `axis` (need not be unit length).
Quat AngleAxis(float degrees, const Vec3& axis);

// glm::normalize, bit for bit. Most rotations and directions that are already unit length, as
// products and mixes of unit rotations mostly are, have a squared length whose root is exactly 1;
// they come back as they are, without the square root and the division.
Quat Normalize(const Quat& q);
Vec3 Normalize(const Vec3& v);

// Rotation whose +z points along `forward` and whose +y lies in the plane of `forward` and `up`.
// A zero forward gives the identity; an up parallel to forward picks another up.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
// LookRotation(forward, up) for forward / glm::length(forward), the length at least
// LookRotationMinLength: callers that also need the length and the unit direction work them out
// once.
Quat LookRotationAlong(const Vec3& unitForward, const Vec3& up = kUp);
inline constexpr float kLookRotationMinLength = 1e-6f;

// Normalised linear interpolation (t clamped to [0, 1]); takes the shorter way round.
Quat Nlerp(const Quat& a, const Quat& b, float t);
// Spherical interpolation (t clamped to [0, 1]); takes the shorter way round.
Quat Slerp(const Quat& a, const Quat& b, float t);
// Angle in degrees between two rotations.
float AngleBetween(const Quat& a, const Quat& b);

// Angle in degrees between two vectors, 0 when either is (near) zero.
float Angle(const Vec3& from, const Vec3& to);
// Makes `normal` unit length and `tangent` perpendicular to it and unit length.
void OrthoNormalize(Vec3& normal, Vec3& tangent);
// Moves `current` toward `target` by at most `maxDistanceDelta`, never overshooting.
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta);
// MoveTowards(current, target, maxDistanceDelta) for a caller that knows the length of
// target - current and that difference divided by its length.
Vec3 MoveTowardsAlong(const Vec3& current, const Vec3& target, float distance, const Vec3& unit,
                      float maxDistanceDelta);
float MoveTowards(float current, float target, float maxDelta);
// Length with zero-safe normalisation.
Vec3 NormalizedOrZero(const Vec3& v);
Vec2 ClampMagnitude(const Vec2& v, float maxLength);
Vec3 ClampMagnitude(const Vec3& v, float maxLength);

// Critically damped smoothing toward `target` over roughly `smoothTime` seconds; `rate` is the
// caller-held velocity state. No speed limit is applied.
float SmoothDamp(float current, float target, float& rate, float smoothTime, float dt);
Vec2 SmoothDamp(const Vec2& current, const Vec2& target, Vec2& rate, float smoothTime, float dt);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& rate, float smoothTime, float dt);

namespace detail {

// Below this a length counts as zero.
inline constexpr float kLengthEpsilon = 1e-6f;

// Whether std::sqrt(squared) is exactly 1, so that dividing or multiplying by the length or its
// reciprocal changes nothing. Only 1 and the float just above it have that root.
inline bool UnitRoot(float squared) {
  uint32_t bits;
  std::memcpy(&bits, &squared, sizeof bits);
  constexpr uint32_t kOneBits = 0x3f800000u;
  return bits - kOneBits < 2u;
}

// The right axis of a look rotation from cross(up, forward) that is not of unit length.
Vec3 LookRight(const Vec3& cross, const Vec3& forward);

}  // namespace detail

inline Quat Normalize(const Quat& q) { return detail::UnitRoot(glm::dot(q, q)) ? q : glm::normalize(q); }

inline Vec3 Normalize(const Vec3& v) { return detail::UnitRoot(glm::dot(v, v)) ? v : glm::normalize(v); }

inline Quat LookRotation(const Vec3& forward, const Vec3& up) {
  const float forwardLength = glm::length(forward);
  if (forwardLength < kLookRotationMinLength) return Identity();
  return LookRotationAlong(forward / forwardLength, up);
}

inline Quat LookRotationAlong(const Vec3& f, const Vec3& up) {
  const Vec3 cross = glm::cross(up, f);
  const Vec3 right = detail::UnitRoot(glm::dot(cross, cross)) ? cross : detail::LookRight(cross, f);
  const Vec3 trueUp = glm::cross(f, right);
  glm::mat3 basis;
  basis[0] = right;
  basis[1] = trueUp;
  basis[2] = f;
  return Normalize(glm::quat_cast(basis));
}

inline Quat Nlerp(const Quat& a, const Quat& b, float t) {
  t = Clamp01(t);
  const float sign = glm::dot(a, b) < 0.0f ? -1.0f : 1.0f;
  const Quat mixed(a.w + (sign * b.w - a.w) * t, a.x + (sign * b.x - a.x) * t,
                   a.y + (sign * b.y - a.y) * t, a.z + (sign * b.z - a.z) * t);
  const float squared = glm::dot(mixed, mixed);
  if (detail::UnitRoot(squared)) return mixed;
  const float length = std::sqrt(squared);
  return length < detail::kLengthEpsilon ? a : mixed / length;
}

}  // namespace math
}  // namespace platform
