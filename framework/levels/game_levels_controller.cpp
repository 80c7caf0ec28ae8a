/*
 * Keeps the player's place in a list of levels and runs a level from loading to its finish report.
 * Creation picks an index, forced or read from the preferences, and may load that level straight
 * away. Completing a level raises the events, reports the finish, stores the next index and
 * reloads the scene; Reload reports a failure and reloads with the stored progress untouched. Two
 * numbers run side by side: the list index, which wraps to zero, and the shown level number, which
 * keeps counting and is the one sent to analytics.
 */
#include "framework/levels/game_levels_controller.h"

#include <limits>
#include <stdexcept>
#include <string>

#include "framework/foundation/framework_context.h"
#include "platform/core/log.h"
#include "platform/loop/scene_manager.h"
#include "platform/services/analytics_client.h"
#include "platform/services/preferences_store.h"

namespace framework {
void GameLevelsController::SetServices(platform::PreferencesStore* preferences,
                                       platform::AnalyticsClient* analytics) {
  FrameworkContext::Current().SetServices(preferences, analytics);
}

platform::PreferencesStore& GameLevelsController::Preferences() { return FrameworkContext::Current().Preferences(); }

platform::AnalyticsClient& GameLevelsController::Analytics() { return FrameworkContext::Current().Analytics(); }

// The current index and the shown number are not among these fields: they are worked out at
// creation from the preferences and the forced-level settings.
void GameLevelsController::Fields(platform::FieldVisitor& visitor) {
  using platform::Field;
  Field(visitor, "gameLevels", gameLevels);
  Field(visitor, "videoRecordGameLevel", videoRecordGameLevel);
  Field(visitor, "loadOnCreation", loadOnCreation);
  Field(visitor, "startGameLevelOnLoad", startGameLevelOnLoad);
  Field(visitor, "useVideoRecordGameLevel", useVideoRecordGameLevel);
  Field(visitor, "forceLevelIndex", forceLevelIndex);
  Field(visitor, "desiredLevelIndex", desiredLevelIndex);
  Field(visitor, "onGameLevelLoad", onGameLevelLoad);
  Field(visitor, "onGameLevelStart", onGameLevelStart);
  Field(visitor, "onWinGameLevel", onWinGameLevel);
  Field(visitor, "onFailGameLevel", onFailGameLevel);
  Field(visitor, "onCompleteGameLevel", onCompleteGameLevel);
  Field(visitor, "onVideoRecordLevelLoad", onVideoRecordLevelLoad);
}

void GameLevelsController::OnCreate() {
  SingletonComponent<GameLevelsController>::OnCreate();
  const platform::PreferencesStore& preferences = Preferences();
  if (forceLevelIndex) {
    currentGameLevelIndex = ForcedIndex();
  } else if (preferences.HasKey(kLevelIndexKey)) {
    currentGameLevelIndex = preferences.GetInt(kLevelIndexKey);
  }
  // Read even for a forced level; a store without the key counts as level 1.
  shownLevel = preferences.GetInt(kShownLevelKey, 1);
  // An index from a build with more levels, a negative desired index or a hand-edited negative
  // store value would point outside the list: play the first level instead.
  if (currentGameLevelIndex < 0 || currentGameLevelIndex >= LevelCount()) currentGameLevelIndex = 0;
  if (loadOnCreation) LoadGameLevel();
}

// Caps the desired index at the last level: with 5 levels, 7 gives 4 and 2 stays 2. A negative
// index passes through, and an empty list turns 0 into -1; OnCreate resets both to 0.
int32_t GameLevelsController::ForcedIndex() const {
  return desiredLevelIndex < LevelCount() ? desiredLevelIndex : LevelCount() - 1;
}

// Reads the store rather than shownLevel, so the result changes as soon as IncreaseGameLevelIndex
// has written.
int32_t GameLevelsController::GetLevelFakeNumber() const {
  return Preferences().GetInt(kShownLevelKey, 1);
}

// The video level, when enabled and set, takes the place of the list entry. The load event and the
// start report follow on every path, even with an empty list.
void GameLevelsController::LoadGameLevel() {
  if (useVideoRecordGameLevel && videoRecordGameLevel) {
    videoRecordGameLevel->LoadData(GetScene());
    onVideoRecordLevelLoad.Invoke();
  } else if (!gameLevels.empty()) {
    const platform::AssetRef<GameLevelData>& level =
        gameLevels[static_cast<size_t>(currentGameLevelIndex)];
    if (level) {
      level->LoadData(GetScene());
    } else {
      // The level still counts as started, so its finish report keeps its pair.
      platform::Log::Error("GameLevelsController: level list entry " +
                           std::to_string(currentGameLevelIndex) + " is not set");
    }
  }
  onGameLevelLoad.Invoke();
  StartEvent();
}

void GameLevelsController::StartGameLevel() { StartEvent(); }

// Only raises the event: progress, analytics and the scene stay as they are. CompleteGameLevel
// raises the same event itself.
void GameLevelsController::WinGameLevel() { onWinGameLevel.Invoke(currentGameLevelIndex); }

void GameLevelsController::FailGameLevel() { onFailGameLevel.Invoke(currentGameLevelIndex); }

void GameLevelsController::CompleteGameLevel() {
  onCompleteGameLevel.Invoke(currentGameLevelIndex);
  onWinGameLevel.Invoke(currentGameLevelIndex);
  // Must come before the increase: the report reads the stored number, so a level started as 4
  // would otherwise finish as 5.
  CompleteEvent();
  IncreaseGameLevelIndex();
  ReloadScene();
}

void GameLevelsController::Reload() {
  FailEvent();
  ReloadScene();
}

void GameLevelsController::ReloadScene() {
  platform::SceneManager* scenes = platform::SceneManager::Current();
  if (!scenes) throw std::runtime_error("GameLevelsController: no scene manager to reload with");
  scenes->ReloadActive();
}

// With 3 levels, finishing index 2 as shown level 3 stores index 0 and shown level 4.
void GameLevelsController::IncreaseGameLevelIndex() {
  if (forceLevelIndex) {
    // A forced level is replayed; progress stays as stored.
    currentGameLevelIndex = ForcedIndex();
    return;
  }
  ++currentGameLevelIndex;
  if (currentGameLevelIndex >= LevelCount()) currentGameLevelIndex = 0;
  // From the number read at creation; the reload that follows reads the new one. A hand-edited
  // maximum stays put rather than overflowing.
  const int32_t nextShown =
      shownLevel < std::numeric_limits<int32_t>::max() ? shownLevel + 1 : shownLevel;
  // One write for both numbers: a crash between two writes would leave them out of step for good.
  Preferences().SetInts({{kLevelIndexKey, currentGameLevelIndex}, {kShownLevelKey, nextShown}});
}

void GameLevelsController::StartEvent() {
  const std::string level = std::to_string(GetLevelFakeNumber());
  Analytics().LevelStarted(level);
  platform::Log::Info("Start Level: " + level);
}

void GameLevelsController::CompleteEvent() {
  const std::string level = std::to_string(GetLevelFakeNumber());
  Analytics().LevelFinished(true, 0.0, level);
  platform::Log::Info("Complete Level: " + level);
}

void GameLevelsController::FailEvent() {
  const std::string level = std::to_string(GetLevelFakeNumber());
  Analytics().LevelFinished(false, 0.0, level);
  platform::Log::Info("Fail Level: " + level);
}

}  // namespace framework
