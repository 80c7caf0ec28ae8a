#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

// The seeded generator behind every random draw (xoshiro128** with our own range mapping, so the
// same seed gives the same draws on every toolchain).
class Random {
 public:
  constexpr explicit Random(uint64_t seed = 1) { Seed(seed); }

  constexpr void Seed(uint64_t seed) {
    uint64_t x = seed;
    for (int i = 0; i < 4; i += 2) {
      const uint64_t v = SplitMix64(x);
      state_[i] = static_cast<uint32_t>(v);
      state_[i + 1] = static_cast<uint32_t>(v >> 32);
    }
  }
  uint32_t NextU32();

  // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Uniform float in [minInclusive, maxInclusive], both ends reachable.
  float Range(float minInclusive, float maxInclusive);
  // Uniform float in [0, 1].
  float Value();

  // The whole generator state, so a recorded match can start again from exactly where it began.
  using State = std::array<uint32_t, 4>;
  State GetState() const { return {state_[0], state_[1], state_[2], state_[3]}; }
  void SetState(const State& state) {
    for (std::size_t i = 0; i < state.size(); ++i) state_[i] = state[i];
  }

  // The current engine context's generator, the one the game draws from; seeded by the
  // application or the test.
  static Random& Shared();

 private:
  static constexpr uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  uint32_t state_[4] = {};
};

}  // namespace platform
