/*
 * Checks that a seed fixes the sequence of Random, and that integer ranges leave out their upper
 * bound while float ranges may return it.
 */
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

TEST(Random, SameSeedSameSequenceDifferentSeedDifferent) {
  Random a(42), b(42), c(43);
  std::vector<uint32_t> sa, sb, sc;
  for (int i = 0; i < 16; ++i) {
    sa.push_back(a.NextU32());
    sb.push_back(b.NextU32());
    sc.push_back(c.NextU32());
  }
  EXPECT_EQ(sa, sb);
  EXPECT_NE(sa, sc);
}

TEST(Random, IntegerRangeExcludesUpperBoundAndReachesEveryValue) {
  Random random(7);
  int seen[5] = {};
  for (int i = 0; i < 5000; ++i) {
    const int value = random.Range(3, 8);
    ASSERT_GE(value, 3);
    ASSERT_LT(value, 8);
    ++seen[value - 3];
  }
  // 5000 draws over five values average 1000 each, so 800 leaves room for chance.
  for (int count : seen) EXPECT_GT(count, 800);
  EXPECT_EQ(random.Range(4, 4), 4);   // empty range
  EXPECT_EQ(random.Range(4, 2), 4);   // reversed range
  // The span of 4000000000 does not fit in an int, so a plain int subtraction of the bounds would
  // overflow.
  const int wide = random.Range(-2000000000, 2000000000);
  EXPECT_GE(wide, -2000000000);
}

TEST(Random, FloatRangeIncludesBothEnds) {
  Random random(9);
  float low = 1.0f, high = 0.0f;
  for (int i = 0; i < 100000; ++i) {
    const float v = random.Range(0.0f, 1.0f);
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    low = std::min(low, v);
    high = std::max(high, v);
  }
  EXPECT_LT(low, 1e-3f);
  EXPECT_GT(high, 1.0f - 1e-3f);
  EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
}

}  // namespace
}  // namespace platform
