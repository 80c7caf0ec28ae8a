/*
 * Turns preference values into text and back, and checks what the parser accepts and refuses. A
 * good text replaces the caller's map. A bad one leaves the map empty and puts the reason in the
 * error string, which the tests match by a fragment and not by its full wording.
 */
#include "platform/services/preferences_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace platform {
namespace {

using Values = PreferencesFile::Values;

TEST(PreferencesFileTest, RoundTripsEveryInt32AndOddKeys) {
  // Covers zero, both ends of the int32 range, a key that needs escaping, an empty key and a key
  // outside ASCII.
  const Values values = {{"GAME_LEVEL_INDEX", 0}, {"SHOWN_LEVEL_INDEX", 1},  {"min", INT32_MIN},
                         {"max", INT32_MAX},      {"quote\"and\\slash", -7}, {"", 5},
                         {"\xc3\xa9t\xc3\xa9", 3}};
  Values parsed;
  std::string error;
  ASSERT_TRUE(PreferencesFile::Parse(PreferencesFile::Serialize(values), parsed, error)) << error;
  EXPECT_EQ(parsed, values);
  // The map still holds the values parsed above, so an empty result shows that Parse replaces its
  // contents and does not add to them.
  ASSERT_TRUE(PreferencesFile::Parse(PreferencesFile::Serialize({}), parsed, error)) << error;
  EXPECT_TRUE(parsed.empty());
}

TEST(PreferencesFileTest, AcceptsHandWrittenFiles) {
  Values parsed;
  std::string error;
  ASSERT_TRUE(PreferencesFile::Parse(
      R"( {"ints": {"A": -2147483648, "B": 2147483647}, "version": 1} )", parsed, error))
      << error;
  EXPECT_EQ(parsed, (Values{{"A", INT32_MIN}, {"B", INT32_MAX}}));
}

TEST(PreferencesFileTest, RejectsMalformedFilesWhole) {
  struct Case {
    std::string text;
    std::string reason;  // part of the error message
  };
  // The numbers sit one step outside the range: 2147483648 is INT32_MAX + 1 and -2147483649 is
  // INT32_MIN - 1. The value 1.0 is refused although it is whole. In the case with a good A and a
  // bad B, A must not survive. The last text is valid JSON padded with kMaxBytes spaces, so only
  // its length can be the reason.
  const Case kCases[] = {
      {"", "parse"},
      {R"({"version": 1, "ints": {"A": 1})", "parse"},
      {R"({"version": 1, "ints": {"A": 1}} trailing)", "parse"},
      {"[1]", "not an object"},
      {R"({"ints": {}})", "version"},
      {R"({"version": "1", "ints": {}})", "version"},
      {R"({"version": 2, "ints": {}})", "version"},
      {R"({"version": 1})", "ints"},
      {R"({"version": 1, "ints": 3})", "ints"},
      {R"({"version": 1, "ints": {"A": 1, "B": 2147483648}})", "B"},
      {R"({"version": 1, "ints": {"A": -2147483649}})", "A"},
      {R"({"version": 1, "ints": {"A": 1.0}})", "A"},
      {R"({"version": 1, "ints": {"A": true}})", "A"},
      {R"({"version": 1, "ints": {"A": "1"}})", "A"},
      {R"({"version": 1, "ints": {"A": null}})", "A"},
      {R"({"version": 1, "ints": {"A": {"B": 1}}})", "deeper"},
      {"{\"version\": 1, \"ints\": {\"\xff\": 1}}", "parse"},  // not UTF-8
      {std::string(200000, '[') + std::string(200000, ']'), "deeper"},
      {"{\"version\": 1, \"ints\": {}}" + std::string(PreferencesFile::kMaxBytes, ' '), "larger"},
  };
  for (const Case& c : kCases) {
    // Starts with an entry so that a failing Parse has to clear the map, not just leave it alone.
    Values parsed = {{"stale", 1}};
    std::string error;
    EXPECT_FALSE(PreferencesFile::Parse(c.text, parsed, error)) << c.text.substr(0, 80);
    EXPECT_TRUE(parsed.empty()) << "nothing may be half-loaded: " << c.text.substr(0, 80);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error << " for " << c.text.substr(0, 80);
  }
}

TEST(PreferencesFileTest, SyntaxErrorsCarryTheBytePosition) {
  Values parsed;
  std::string error;
  // The newline puts the trailing comma on the second line, which the message has to name.
  EXPECT_FALSE(PreferencesFile::Parse("{\"version\": 1,\n \"ints\": {\"A\": 1,}}", parsed, error));
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

}  // namespace
}  // namespace platform
