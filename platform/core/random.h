#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

// The seeded generator behind every random draw (xoshiro128** with our own range mapping, so the
// same seed gives the same draws on every toolchain).
class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }

  void Seed(uint64_t seed);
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

  // The generator the game draws from; seeded by the application or the test.
  static Random& Shared();

 private:
  uint32_t state_[4];
};

}  // namespace platform
