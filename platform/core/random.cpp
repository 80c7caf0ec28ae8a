/*
 * Draws repeatable numbers from four words of state: Range and Value both go through NextU32,
 * whose step changes the state, so the order of calls decides what later callers get.
 */
#include "platform/core/random.h"

#include "platform/core/engine_context.h"

namespace platform {
namespace {

uint32_t RotateLeft(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

uint32_t Random::NextU32() {
  const uint32_t result = RotateLeft(state_[1] * 5, 7) * 9;
  const uint32_t t = state_[1] << 9;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = RotateLeft(state_[3], 11);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty range takes no draw, leaving the sequence where it was.
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened before subtracting, so far-apart bounds cannot overflow. Range(-2, 3) has span 5; a
  // draw of 0x80000000 scales to 2 and gives 0.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Multiply-shift mapping: unbiased enough for game draws and identical everywhere.
  const uint64_t scaled = (static_cast<uint64_t>(NextU32()) * span) >> 32;
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(scaled));
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
  const uint32_t bits = NextU32() >> 8;
  return static_cast<float>(bits) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

Random& Random::Shared() { return EngineContext::Current().random; }

}  // namespace platform
