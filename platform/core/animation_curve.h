#pragma once

#include <initializer_list>
#include <vector>

namespace platform {

// An editor-set keyframed curve (for example the joystick response: stick length in, allowed
// length out). Each key owns the segment that leaves it: a linear key draws a straight line to the
// next key, a Hermite key a cubic through both keys with its out-tangent and the next key's
// in-tangent. Outside the key range the curve holds its first or last value.
class AnimationCurve {
 public:
  enum class KeyMode { Linear, Hermite };

  struct Key {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope (value per unit time) arriving at the key
    float outTangent = 0.0f;  // slope leaving the key
    KeyMode mode = KeyMode::Hermite;
  };

  // An empty curve evaluates to 0 everywhere.
  AnimationCurve() = default;
  // Keys in any order; they are sorted by time (stable, so keys sharing a time keep their order
  // and make a step). Throws std::invalid_argument for a non-finite time, value or tangent.
  explicit AnimationCurve(std::vector<Key> keys);
  AnimationCurve(std::initializer_list<Key> keys);

  // A straight line from (t0, v0) to (t1, v1), flat outside.
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // An S-shaped ramp from (t0, v0) to (t1, v1) with flat ends.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  // The same value everywhere.
  static AnimationCurve Constant(float value);

  // Value at `t`; clamps to the end keys outside their range. Allocation-free, O(log keys).
  // A NaN time reads the first key.
  float Evaluate(float t) const;

  // Inserts a key after any keys at the same time; same validation as the constructor.
  void AddKey(const Key& key);
  const std::vector<Key>& Keys() const { return keys_; }
  bool Empty() const { return keys_.empty(); }

 private:
  static void Validate(const Key& key);
  static float EvaluateSegment(const Key& from, const Key& to, float t);

  std::vector<Key> keys_;
};

}  // namespace platform
