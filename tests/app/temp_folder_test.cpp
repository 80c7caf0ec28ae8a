#include "app/sim/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#ifndef __EMSCRIPTEN__  // no processes to fork in the browser build, nor stale folders to find

namespace app {
namespace {

namespace fs = std::filesystem;

// The id of a process that has just ended.
pid_t DeadProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

// A killed run leaves its folder behind; the next run removes it, but never a live run's folder
// or anything not named like one.
TEST(TempFolderTest, FoldersOfEndedRunsAreRemovedAtStart) {
  const std::string prefix = "hexgrove-temp-folder-test";
  const fs::path base = fs::temp_directory_path();
  const fs::path stale = base / (prefix + "-" + std::to_string(DeadProcess()) + "-0");
  const fs::path live = base / (prefix + "-" + std::to_string(::getppid()) + "-0");
  const fs::path other = base / (prefix + "-notes");
  for (const fs::path& folder : {stale, live, other}) {
    fs::create_directories(folder);
    std::ofstream(folder / "preferences.json") << "{}";
  }
  {
    TempFolder fresh(prefix);
    EXPECT_TRUE(fs::is_directory(fresh.Path()));
    EXPECT_NE(fresh.Path().find(prefix + "-" + std::to_string(::getpid()) + "-"), std::string::npos);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(other));
  }
  fs::remove_all(live);
  fs::remove_all(other);
}

}  // namespace
}  // namespace app

#endif
