#pragma once

#include <cstdint>
#include <string>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace app {

// The one rule for --seed in every mode: a whole number from 0 to 2^64 - 1, written in digits.
// Anything else (a sign, a fraction, a number past the top) is refused rather than wrapped or
// clamped, so a seed always means what it says.
class SeedOption {
 public:
  static CLI::Option* Add(CLI::App& command, uint64_t& seed, const std::string& description);
  // Why `text` is no seed, or an empty string.
  static std::string Check(const std::string& text);
};

}  // namespace app
