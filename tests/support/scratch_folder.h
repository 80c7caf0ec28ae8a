#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace testing_support {

// A fresh, uniquely named folder under the test temp directory (safe when test processes run in
// parallel: the name comes from mkdtemp, not from an address or a clock).
inline std::filesystem::path MakeScratchFolder(const std::string& prefix) {
  std::string pattern = (std::filesystem::path(::testing::TempDir()) / (prefix + "XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "cannot create a scratch folder from " << pattern;
  }
  return pattern;
}

}  // namespace testing_support
