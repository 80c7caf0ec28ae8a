/*
 * Opens real shared libraries at run time and checks how lookups and failures are reported.
 * SharedLibrary keeps the first failure, whether from opening or from a lookup, while later
 * lookups still run and clear the pointers they cannot fill. The SDL and OpenAL tests load their
 * whole function tables and expect one shared instance.
 */
#include <gtest/gtest.h>

#if !defined(__EMSCRIPTEN__)

#include <string>

#include "platform/libraries/openal_library.h"
#include "platform/libraries/sdl_library.h"
#include "platform/libraries/shared_library.h"

namespace platform {
namespace {

using Cosine = double(double);

// A non-null starting value, so a lookup that fails must clear it.
double Unchanged(double x) { return x; }

// Find may be called on a library that did not load: it sets the pointer to null and leaves the
// message from opening as it was.
TEST(SharedLibraryTest, AMissingLibraryNamesItselfAndLeavesEveryLookupEmpty) {
  SharedLibrary library = SharedLibrary::Open("libhexgrove-absent.so.0");
  EXPECT_FALSE(library.Loaded());
  EXPECT_NE(library.Failure().find("cannot load libhexgrove-absent.so.0"), std::string::npos) << library.Failure();
  const std::string failure = library.Failure();
  Cosine* cosine = &Unchanged;
  library.Find("cos", cosine);
  EXPECT_EQ(cosine, nullptr);
  EXPECT_EQ(library.Failure(), failure) << "the first failure is the one reported";
}

TEST(SharedLibraryTest, LookupsFindEntryPointsAndReportTheFirstMissingOne) {
  SharedLibrary library = SharedLibrary::Open("libm.so.6");
  ASSERT_TRUE(library.Loaded()) << library.Failure();
  Cosine* cosine = nullptr;
  library.Find("cos", cosine);
  ASSERT_NE(cosine, nullptr);
  EXPECT_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(library.Failure(), "");

  Cosine* first = &Unchanged;
  Cosine* second = &Unchanged;
  library.Find("hexgrove_absent_one", first);
  library.Find("hexgrove_absent_two", second);
  library.Find("cos", cosine);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(second, nullptr);
  EXPECT_NE(cosine, nullptr) << "a failure does not stop later lookups";
  // rfind with position 0 can match only at the start, so this is a prefix test and leaves room
  // for further text after the name.
  EXPECT_EQ(library.Failure().rfind("libm.so.6 has no hexgrove_absent_one", 0), 0u) << library.Failure();
}

#if defined(HEXGROVE_HAS_SDL)
TEST(SharedLibraryTest, SdlLoadsWithEveryEntryPointTheWindowCalls) {
  // Starts non-empty, so the check below shows that a successful Load clears it.
  std::string failure = "unset";
  const SdlLibrary* sdl = SdlLibrary::Load(&failure);
  ASSERT_NE(sdl, nullptr) << failure;
  EXPECT_EQ(failure, "");
  EXPECT_EQ(SdlLibrary::Load(), sdl) << "loaded once per process";
}
#endif

#if defined(HEXGROVE_HAS_OPENAL)
TEST(SharedLibraryTest, OpenAlLoadsWithEveryEntryPointTheSoundBackEndCalls) {
  std::string failure = "unset";
  const OpenAlLibrary* al = OpenAlLibrary::Load(&failure);
  ASSERT_NE(al, nullptr) << failure;
  EXPECT_EQ(failure, "");
  EXPECT_EQ(OpenAlLibrary::Load(), al) << "loaded once per process";
}
#endif

}  // namespace
}  // namespace platform

#endif
