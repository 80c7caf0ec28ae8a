/*
 * Checks where AssetLocation takes the game data from: a folder set with UseFolder comes before
 * the environment variable, and with neither set a search has to find the data. Both settings
 * belong to the whole process, so TearDown clears them after each test and removes the scratch
 * folder.
 */
#include "app/asset_location.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/scratch_folder.h"

namespace app {
namespace {

namespace fs = std::filesystem;

class AssetLocationTest : public ::testing::Test {
 protected:
  void TearDown() override {
    unsetenv(AssetLocation::kEnvironmentVariable);
    AssetLocation::UseFolder("");
    fs::remove_all(folder_);
  }
  fs::path folder_ = testing_support::MakeScratchFolder("asset_location_test");
};

TEST_F(AssetLocationTest, TheOverrideMustHoldTheDataAndWinsWhenItDoes) {
  setenv(AssetLocation::kEnvironmentVariable, folder_.c_str(), 1);
  try {
    AssetLocation::Find();
    FAIL() << "an empty folder was taken";
  } catch (const AssetLocationError& error) {
    EXPECT_EQ(std::string(error.what()), "HEXGROVE_ASSETS=" + folder_.string() + " holds no scenes/list.json");
  }
  fs::create_directories(folder_ / "scenes");
  std::ofstream(folder_ / "scenes" / "list.json") << R"({"scenes": ["scenes/match.json"]})";
  EXPECT_EQ(AssetLocation::Find(), folder_.string());
}

TEST_F(AssetLocationTest, AChosenFolderComesFirstAndTheSearchFindsTheData) {
  AssetLocation::UseFolder("/preloaded/assets");
  setenv(AssetLocation::kEnvironmentVariable, folder_.c_str(), 1);
  // The scratch folder is empty, so if the variable were read first, Find would throw as in the
  // test above instead of returning the chosen path.
  EXPECT_EQ(AssetLocation::Find(), "/preloaded/assets");
  AssetLocation::UseFolder("");
  unsetenv(AssetLocation::kEnvironmentVariable);
  const std::string found = AssetLocation::Find();
  EXPECT_TRUE(fs::is_regular_file(fs::path(found) / AssetLocation::kMarker)) << found;
  EXPECT_FALSE(AssetLocation::Candidates().empty());
}

}  // namespace
}  // namespace app
