/*
 * Checks asset path normalisation on its own, then reads through a folder source. The first test
 * runs a table of paths through the normaliser, and the others ask a source for files that exist,
 * are missing, or are not regular files. A refusal is expected to return false and leave a reason
 * in the error string, and the tests check that text as well as the result.
 */
#include "platform/assets/asset_source.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "platform/assets/folder_asset_source.h"
#include "support/scratch_folder.h"

namespace platform {
namespace {

// "data/.." is refused although it would end at the root itself, and "./" is refused because no
// file name remains. "data/./a.json" simply loses its dot step.
TEST(AssetPathTest, NormalizesOrRejects) {
  struct Case {
    const char* path;
    const char* normalized;  // nullptr: rejected
  };
  const Case cases[] = {
      {"templates/tile.json", "templates/tile.json"},
      {"./templates//tile.json", "templates/tile.json"},
      {"data/./a.json", "data/a.json"},
      {"", nullptr},
      {"/etc/passwd", nullptr},
      {"../secret.json", nullptr},
      {"data/../../secret.json", nullptr},
      {"data/..", nullptr},
      {"C:/file.json", nullptr},
      {"data\\file.json", nullptr},
      {"./", nullptr},
  };
  for (const Case& c : cases) {
    std::string normalized;
    std::string error;
    const bool ok = NormalizeAssetPath(c.path, normalized, error);
    if (c.normalized) {
      EXPECT_TRUE(ok) << c.path << ": " << error;
      EXPECT_EQ(normalized, c.normalized);
    } else {
      EXPECT_FALSE(ok) << c.path;
      EXPECT_FALSE(error.empty()) << c.path;
    }
  }
}

TEST(FolderAssetSourceTest, ReadsFilesBelowItsRootAndReportsMissingOnes) {
  FolderAssetSource source(HEXGROVE_FIXTURE_DIR "/");
  std::string contents;
  std::string error;
  EXPECT_TRUE(source.Read("scenes/small.json", contents, error)) << error;
  EXPECT_NE(contents.find("Solo"), std::string::npos);
  // The same strings are reused after a successful read, so the error compared next must come from
  // this call.
  EXPECT_FALSE(source.Read("scenes/none.json", contents, error));
  EXPECT_EQ(error, "file not found");
}

// A named pipe or a folder where a file is expected is refused at once (a pipe would otherwise
// block the read until something writes to it).
TEST(FolderAssetSourceTest, ReadsOnlyRegularFiles) {
  const std::filesystem::path root = testing_support::MakeScratchFolder("assets-");
  std::vector<const char*> paths = {"folder.json"};
  std::filesystem::create_directories(root / "folder.json");
#ifndef __EMSCRIPTEN__  // the browser's file system has no pipes
  ASSERT_EQ(::mkfifo((root / "pipe.json").c_str(), 0600), 0);
  // The pipe joins the list only where it was created, so the loop below never asks for a file
  // that does not exist and fails with a different reason.
  paths.push_back("pipe.json");
#endif
  FolderAssetSource source(root.string());
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    std::string contents;
    std::string error;
    EXPECT_FALSE(source.Read(path, contents, error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  }
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace platform
