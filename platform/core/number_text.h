#pragma once

#include <cstddef>

namespace platform {

// Shortest round-trip text of floating-point numbers, the same on every toolchain: the text that
// std::to_chars(first, last, value) gives (fixed or scientific, whichever is shorter, fixed on a
// tie; "inf", "nan"). Written here because one toolchain's standard library lacks the
// floating-point to_chars and its printf is slow; per-step texts (the leaderboard) use it.
class NumberText {
 public:
  // Enough for any double or float, sign and exponent included.
  static constexpr size_t kMaxLength = 32;

  // Writes the text to `out` (at least kMaxLength chars, not terminated); returns its length.
  static size_t Shortest(double value, char* out);
  static size_t Shortest(float value, char* out);
};

}  // namespace platform
