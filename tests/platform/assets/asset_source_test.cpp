#include "platform/assets/asset_source.h"

#include <gtest/gtest.h>

#include "platform/assets/folder_asset_source.h"

namespace platform {
namespace {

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
  EXPECT_FALSE(source.Read("scenes/none.json", contents, error));
  EXPECT_EQ(error, "file not found");
}

}  // namespace
}  // namespace platform
