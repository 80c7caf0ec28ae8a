/*
 * Checks the text that NumberText::Shortest writes for doubles and floats, first against fixed
 * tables and then, where the standard library has it, against std::to_chars. Both helpers return
 * strings, so a single differing character fails. The random values come from a fixed seed, which
 * lets a failure be repeated.
 */
#include "platform/core/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "platform/core/random.h"

namespace platform {
namespace {

template <typename T>
std::string Text(T value) {
  // kMaxLength has to cover the longest text of either type; the 1.2345678901234567e+300 case
  // below already takes 23 characters.
  char out[NumberText::kMaxLength];
  return std::string(out, NumberText::Shortest(value, out));
}

// The texts every build must give (the browser build has no std::to_chars to compare with).
TEST(NumberText, GivesTheShortestRoundTripText) {
  struct Case {
    double value;
    const char* text;
  };
  // Scientific form is used only when it is shorter: 1e6 gives "1e+06", 5 characters against 7,
  // while 0.001 ties with "1e-03" at 5 and stays fixed. Large integers in fixed form show the
  // stored value exactly, so the literal 9007199254740993, which no double can hold, prints as its
  // even neighbour ending in 2.
  const Case cases[] = {
      {0.0, "0"},          {-0.0, "-0"},           {1.0, "1"},
      {12.5, "12.5"},      {6.25, "6.25"},         {3.12, "3.12"},
      {33.33, "33.33"},    {100.0, "100"},         {-7.5, "-7.5"},
      {0.1, "0.1"},        {0.3, "0.3"},           {0.1 + 0.2, "0.30000000000000004"},
      {1.0 / 3.0, "0.3333333333333333"},           {2.0 / 3.0, "0.6666666666666666"},
      {123456.0, "123456"}, {1e6, "1e+06"},        {1234567.0, "1234567"},
      {0.001, "0.001"},    {0.0001, "1e-04"},     {1e-05, "1e-05"},
      {1.5e-07, "1.5e-07"}, {1e21, "1e+21"},       {1.2345678901234567e+300, "1.2345678901234567e+300"},
      {5e-324, "5e-324"},  {1.7976931348623157e308, "1.7976931348623157e+308"},
      {9007199254740993.0, "9007199254740992"},    {123456789012345680000.0, "123456789012345683968"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.value), c.text) << c.text;
  EXPECT_EQ(Text(std::numeric_limits<double>::quiet_NaN()), "nan");
}

TEST(NumberText, GivesTheShortestRoundTripTextOfFloats) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {0.0f, "0"},     {0.1f, "0.1"},         {1.5f, "1.5"},   {-2.25f, "-2.25"},
      {1e10f, "1e+10"}, {16777216.0f, "16777216"}, {3.4028235e38f, "3.4028235e+38"},
      {1e-45f, "1e-45"}, {1.0f / 3.0f, "0.33333334"}, {-130897486000.0f, "-130897485824"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.value), c.text) << c.text;
}

#if defined(__cpp_lib_to_chars)
// Where the standard library has it, the texts agree with std::to_chars on shares as the HUD
// computes them and on values drawn from all over the range.
template <typename T>
std::string Standard(T value) {
  char out[64];
  return std::string(out, std::to_chars(out, out + sizeof out, value).ptr);
}

TEST(NumberText, AgreesWithTheStandardLibrary) {
  for (int tiles = 1; tiles <= 400; tiles += 7) {
    for (int land = 0; land <= tiles; ++land) {
      // A percentage rounded to two decimals: 3 of 8 tiles give 37.5, scaled to 3750, rounded, and
      // divided back to 37.5.
      const double share = std::nearbyint(static_cast<double>(land * 100.0f / tiles) * 100.0) / 100.0;
      ASSERT_EQ(Text(share), Standard(share)) << land << "/" << tiles;
    }
  }
  Random random(2026);
  for (int i = 0; i < 20000; ++i) {
    // Raw bit patterns spread the values over the whole exponent range, which a uniform range
    // would not. The float reuses the low 32 bits.
    const uint64_t bits = (static_cast<uint64_t>(random.NextU32()) << 32) | random.NextU32();
    double wide;
    std::memcpy(&wide, &bits, sizeof wide);
    const auto narrowBits = static_cast<uint32_t>(bits);
    float narrow;
    std::memcpy(&narrow, &narrowBits, sizeof narrow);
    const double decimal = random.Range(0, 1000000) / 1000.0;
    ASSERT_EQ(Text(wide), Standard(wide));
    ASSERT_EQ(Text(narrow), Standard(narrow));
    ASSERT_EQ(Text(decimal), Standard(decimal));
  }
}
#endif

}  // namespace
}  // namespace platform
