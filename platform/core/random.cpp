/*
 * Expands a 64-bit seed into four state words and steps them to produce 32-bit draws. The integer
 * and float ranges are both mapped from those draws, so the results depend only on the seed and
 * the order of calls.
 */
#include "platform/core/random.h"

namespace platform {
namespace {

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint32_t RotateLeft(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void Random::Seed(uint64_t seed) {
  uint64_t x = seed;
  for (int i = 0; i < 4; i += 2) {
    // Each call advances x, so the two outputs differ and the state cannot be all zero, which the
    // generator could never leave.
    uint64_t v = SplitMix64(x);
    state_[i] = static_cast<uint32_t>(v);
    state_[i + 1] = static_cast<uint32_t>(v >> 32);
  }
}

uint32_t Random::NextU32() {
  // The result comes from the state before it is stepped.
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
  // An empty range consumes no draw.
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widening first keeps the full int range from overflowing. For Range(0, 10), a draw of 2^31
  // scales to 5.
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

Random& Random::Shared() {
  static Random shared(1);
  return shared;
}

}  // namespace platform
