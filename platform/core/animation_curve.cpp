#include "platform/core/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace platform {
namespace {

bool TimeBefore(const AnimationCurve::Key& a, const AnimationCurve::Key& b) {
  return a.time < b.time;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
  for (const Key& key : keys_) Validate(key);
  std::stable_sort(keys_.begin(), keys_.end(), TimeBefore);
}

AnimationCurve::AnimationCurve(std::initializer_list<Key> keys)
    : AnimationCurve(std::vector<Key>(keys)) {}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve(
      {{t0, v0, slope, slope, KeyMode::Linear}, {t1, v1, slope, slope, KeyMode::Linear}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve(
      {{t0, v0, 0.0f, 0.0f, KeyMode::Hermite}, {t1, v1, 0.0f, 0.0f, KeyMode::Hermite}});
}

AnimationCurve AnimationCurve::Constant(float value) {
  return AnimationCurve(
      {{0.0f, value, 0.0f, 0.0f, KeyMode::Linear}, {1.0f, value, 0.0f, 0.0f, KeyMode::Linear}});
}

void AnimationCurve::AddKey(const Key& key) {
  Validate(key);
  const auto at = std::upper_bound(keys_.begin(), keys_.end(), key, TimeBefore);
  keys_.insert(at, key);
}

void AnimationCurve::Validate(const Key& key) {
  if (!std::isfinite(key.time) || !std::isfinite(key.value) || !std::isfinite(key.inTangent) ||
      !std::isfinite(key.outTangent)) {
    throw std::invalid_argument("AnimationCurve: key time, value and tangents must be finite");
  }
}

float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  // Written so that NaN falls into the first branch. Where keys share a time the later one wins
  // (the right side of a step), at the ends as in between.
  if (!(t >= keys_.front().time)) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // First key after t; the segment before it has a positive length even where keys share a time.
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                     [](float time, const Key& key) { return time < key.time; });
  return EvaluateSegment(*(next - 1), *next, t);
}

float AnimationCurve::EvaluateSegment(const Key& from, const Key& to, float t) {
  const float span = to.time - from.time;
  const float s = (t - from.time) / span;
  if (from.mode == KeyMode::Linear) return from.value + (to.value - from.value) * s;
  // Cubic Hermite basis; tangents are slopes per unit time, so they scale with the span.
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return h00 * from.value + h10 * span * from.outTangent + h01 * to.value +
         h11 * span * to.inTangent;
}

}  // namespace platform
