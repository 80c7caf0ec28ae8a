/*
 * Checks --seed text and attaches that check to the option; CLI11 runs it on the raw argument,
 * before the text is converted to a number.
 */
#include "app/seed_option.h"

#include <CLI/CLI.hpp>

#include <charconv>

namespace app {

std::string SeedOption::Check(const std::string& text) {
  const std::string rule = "the seed must be a whole number from 0 to 18446744073709551615, not '" + text + "'";
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return rule;
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Digits alone can still overflow: 18446744073709551616 makes from_chars report
  // result_out_of_range, so it is refused here.
  if (error != std::errc() || end != text.data() + text.size()) return rule;
  return {};
}

CLI::Option* SeedOption::Add(CLI::App& command, uint64_t& seed, const std::string& description) {
  const CLI::Validator rule([](std::string& text) { return Check(text); }, "SEED");
  return command.add_option("--seed", seed, description)->check(rule);
}

}  // namespace app
