/*
 * Checks that the sound, music and vibration switches survive a restart and that damaged data
 * falls back to the defaults. Current and Change work on the store handed to
 * GameLevelsController::SetServices, so that call has to come first, while Load takes a store
 * directly. Each test uses its own scratch folder, removed at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/levels/game_levels_controller.h"
#include "framework/levels/player_settings.h"
#include "platform/core/log.h"
#include "platform/core/scoped_engine_context.h"
#include "platform/services/preferences_store.h"
#include "support/scratch_folder.h"

namespace framework {
namespace {

class PlayerSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = testing_support::MakeScratchFolder("player_settings"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  platform::ScopedEngineContext context_;
  std::filesystem::path folder_;
};

TEST_F(PlayerSettingsTest, FirstRunIsAllOnAndChangesSurviveARestart) {
  {
    // The inner block ends this store before the next one opens, so the values read later can only
    // come from the file.
    platform::PreferencesStore store(folder_.string());
    GameLevelsController::SetServices(&store, nullptr);
    EXPECT_EQ(PlayerSettings::Current(), PlayerSettings{});
    PlayerSettings changed;
    changed.music = false;
    changed.vibration = false;
    // Sound is left on, which lets the later check tell a kept default from a switched-off value.
    PlayerSettings::Change(changed);
    EXPECT_EQ(PlayerSettings::Current(), changed);
    GameLevelsController::SetServices(nullptr, nullptr);
  }
  // A new run: a fresh store on the same folder, read through the same path the game uses.
  platform::PreferencesStore reopened(folder_.string());
  GameLevelsController::SetServices(&reopened, nullptr);
  const PlayerSettings& read = PlayerSettings::Current();
  EXPECT_TRUE(read.sound);
  EXPECT_FALSE(read.music);
  EXPECT_FALSE(read.vibration);
}

// Only 0 and 1 are valid. Values such as 7 or -1 give the default, true, with one error that names
// both the key and the file.
TEST_F(PlayerSettingsTest, ABadEntryFallsBackToItsDefaultWithALoggedError) {
  struct Case {
    const char* name;
    int stored;
    bool expected;
    bool error;
  };
  const Case cases[] = {
      {"off", 0, false, false},
      {"on", 1, true, false},
      {"out of range", 7, true, true},
      {"negative", -1, true, true},
  };
  for (const Case& c : cases) {
    // A folder per case keeps one stored value from reaching the next.
    platform::PreferencesStore store((folder_ / c.name).string());
    store.SetInt(PlayerSettings::kMusicKey, c.stored);
    // Begins after the write, so only messages from loading are counted.
    platform::LogCapture log;
    const PlayerSettings read = PlayerSettings::Load(store);
    EXPECT_EQ(read.music, c.expected) << c.name;
    EXPECT_TRUE(read.sound) << c.name;
    ASSERT_EQ(log.Errors().size(), c.error ? 1u : 0u) << c.name;
    if (c.error) {
      EXPECT_NE(log.Errors()[0].find(PlayerSettings::kMusicKey), std::string::npos) << log.Errors()[0];
      EXPECT_NE(log.Errors()[0].find(store.FilePath()), std::string::npos) << log.Errors()[0];
    }
  }
}

TEST_F(PlayerSettingsTest, ACorruptStoreFileGivesTheDefaults) {
  std::filesystem::create_directories(folder_);
  // The text stops right after a key, so it cannot be parsed as JSON.
  std::ofstream(folder_ / platform::PreferencesStore::kFileName) << "{\"version\": 1, \"ints\": {\"settings.sound\": ";
  // Has to be listening before the store is made, or an error raised while it opens the file would
  // be missed.
  platform::LogCapture log;
  platform::PreferencesStore store(folder_.string());
  EXPECT_EQ(PlayerSettings::Load(store), PlayerSettings{});
  EXPECT_FALSE(log.Errors().empty()) << "the store reports the file it set aside";
}

}  // namespace
}  // namespace framework
